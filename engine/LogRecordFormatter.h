// Builds one log record: "Message: ", the formatted text, the time stamp and
// CR LF. The engine's records use only %d and %s, and formatting those in
// place costs a fraction of vsnprintf; any other conversion, a null string or
// a record longer than the room goes to vsnprintf instead, with the same bytes.
#ifndef QUILLMERE_LOGRECORDFORMATTER_H
#define QUILLMERE_LOGRECORDFORMATTER_H

#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <string>

class LogRecordFormatter {
public:
    static constexpr size_t ROOM = 512;

    LogRecordFormatter();

    // Builds the record in place from the arguments as given, and spends
    // them; false when it must be left to buildWithVsnprintf instead. Inline
    // below, with its helpers: the log writes dozens of records a frame, and
    // a call per record cost more than its formatting.
    bool buildInPlace(const char *stamp, const char *format, va_list args);
    // The same, with the stamp's length known: the log knows it from when
    // the stamp was last formatted, once a second.
    bool buildInPlace(const char *stamp, size_t stampLength, const char *format, va_list args);
    void buildWithVsnprintf(const char *stamp, const char *format, va_list args);
    // The record stays valid until the next build.
    const char *data() const { return fellBack ? longRecord.data() : record; }
    size_t size() const { return fellBack ? longRecord.size() : used; }
    // Whether the last record was left to vsnprintf.
    bool usedFallback() const { return fellBack; }

private:
    // Builds the record into room bytes at target, and spends the arguments;
    // its length, or 0 when it must be left to buildWithVsnprintf.
    static size_t buildInto(char *target, size_t room, const char *stamp, size_t stampLength, const char *format,
                            va_list args);
    static bool appendText(char *buffer, size_t &filled, size_t room, const char *text);
    static bool appendBytes(char *buffer, size_t &filled, size_t room, const char *text, size_t length);
    static void formatInt(char *text, int value);
    static bool formatText(char *buffer, size_t &filled, size_t room, const char *format, va_list args);

    char record[ROOM];
    size_t used;
    std::string longRecord;
    bool fellBack;
};

// Appends text to a record being built; false when it would not fit.
inline bool LogRecordFormatter::appendBytes(char *buffer, size_t &filled, size_t room, const char *text,
                                            size_t length) {
    if (filled + length > room)
        return false;
    memcpy(buffer + filled, text, length);
    filled += length;
    return true;
}

inline bool LogRecordFormatter::appendText(char *buffer, size_t &filled, size_t room, const char *text) {
    return appendBytes(buffer, filled, room, text, strlen(text));
}

// Decimal digits of value, as "%d" would print them, into text (at least 12 bytes).
inline void LogRecordFormatter::formatInt(char *text, int value) {
    char digits[12];
    int n = 0;
    long long rest = value;
    const bool negative = rest < 0;
    if (negative)
        rest = -rest;
    do {
        digits[n++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (negative)
        *text++ = '-';
    while (n > 0)
        *text++ = digits[--n];
    *text = '\0';
}

// Only a bare %d or %s is formatted here; anything else after a '%' (a
// width, "%%", another conversion) is refused, and so is a null string.
inline bool LogRecordFormatter::formatText(char *buffer, size_t &filled, size_t room, const char *format,
                                           va_list args) {
    const char *f = format;
    for (;;) {
        const char *mark = strchrnul(f, '%');
        const size_t length = static_cast<size_t>(mark - f);
        if (filled + length > room)
            return false;
        memcpy(buffer + filled, f, length);
        filled += length;
        if (*mark == '\0')
            return true;
        char number[16];
        const char *text = nullptr;
        if (mark[1] == 'd') {
            formatInt(number, va_arg(args, int));
            text = number;
        } else if (mark[1] == 's') {
            text = va_arg(args, const char *);
            if (text == nullptr)
                return false;
        } else {
            return false;
        }
        if (!appendText(buffer, filled, room, text))
            return false;
        f = mark + 2;
    }
}

// The length is counted in a local: the member would be reloaded after every
// copy into the record, which might overlap it as far as the compiler knows.
// The fixed parts are copied with their lengths known when compiled.
inline size_t LogRecordFormatter::buildInto(char *target, size_t room, const char *stamp, size_t stampLength,
                                            const char *format, va_list args) {
    static const char kPrefix[] = "Message: ";
    static const char kEnd[] = "\r\n";
    size_t filled = 0;
    const bool built = appendBytes(target, filled, room, kPrefix, sizeof kPrefix - 1) &&
                       formatText(target, filled, room, format, args) &&
                       appendBytes(target, filled, room, stamp, stampLength) &&
                       appendBytes(target, filled, room, kEnd, sizeof kEnd - 1);
    return built ? filled : 0;
}

inline bool LogRecordFormatter::buildInPlace(const char *stamp, size_t stampLength, const char *format,
                                             va_list args) {
    used = buildInto(record, ROOM, stamp, stampLength, format, args);
    fellBack = false;
    return used > 0;
}

inline bool LogRecordFormatter::buildInPlace(const char *stamp, const char *format, va_list args) {
    return buildInPlace(stamp, strlen(stamp), format, args);
}

#endif
