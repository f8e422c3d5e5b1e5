// Time-stamped records in "quillmere.log", truncated at every start.
#include "LogManager.h"

#include <cstdarg>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

static const char kLogName[] = "quillmere.log";
static const char kOldLogName[] = "quillmere.log.1";

LogManager::LogManager() : flushEachWrite(false), logFile(nullptr), rotateAt(ROTATE_AT_BYTES), fileBytes(0) {}

LogManager &LogManager::getInstance() {
    static LogManager instance;
    return instance;
}

// A planted symbolic link must not let the game truncate some other file, so
// the log is opened without following one; the game then runs without a log.
static FILE *openLogFile() {
    const int fd = open(kLogName, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    FILE *file = fdopen(fd, "w");
    if (file == nullptr) {
        close(fd);
        return nullptr;
    }
    // Play writes about 60 KB a second; with the default 4 KB buffer each of
    // its many writes cost more in the kernel than all the formatting.
    static char buffer[1 << 16];
    setvbuf(file, buffer, _IOFBF, sizeof buffer);
    return file;
}

void LogManager::startUp(bool flush) {
    flushEachWrite = flush;
    if (logFile == nullptr) {
        // An older run's rotated half would read as this run's.
        unlink(kOldLogName);
        logFile = openLogFile();
        fileBytes = 0;
    }
    writeLog("LogManger started successfully.");
}

void LogManager::setRotateAt(int64_t bytes) { rotateAt = bytes; }

// Between two records, so that none is split and the current file always
// ends with the latest; rename replaces an older half, link or not.
void LogManager::rotate() {
    fclose(logFile);
    rename(kLogName, kOldLogName);
    logFile = openLogFile();
    fileBytes = 0;
}

void LogManager::shutDown() {
    if (logFile == nullptr)
        return;
    writeLog("LogManger ended.");
    fclose(logFile);
    logFile = nullptr;
}

// Appends text to a record being built; false when it would not fit.
static bool appendText(char *record, size_t &used, size_t room, const char *text) {
    const size_t length = strlen(text);
    if (used + length > room)
        return false;
    memcpy(record + used, text, length);
    used += length;
    return true;
}

// Decimal digits of value, as "%d" would print them, into text (at least 12 bytes).
static void formatInt(char *text, int value) {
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

// The records use only %d and %s. Formatting those in place and writing the
// record in one unlocked call costs a fraction of vfprintf and three fputs;
// any other format, or a record too long for the room, falls back to stdio.
static bool formatRecord(char *record, size_t &used, size_t room, const char *format, va_list args) {
    const char *f = format;
    for (;;) {
        const char *mark = strchrnul(f, '%');
        const size_t length = static_cast<size_t>(mark - f);
        if (used + length > room)
            return false;
        memcpy(record + used, f, length);
        used += length;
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
        if (!appendText(record, used, room, text))
            return false;
        f = mark + 2;
    }
}

int LogManager::writeLog(const char *format, ...) {
    if (logFile != nullptr && fileBytes >= rotateAt)
        rotate();
    if (logFile == nullptr)
        return 0;
    const char *stamp = getTimeString();
    char record[512];
    size_t used = 0;
    va_list args;
    va_start(args, format);
    bool built = appendText(record, used, sizeof record, "Message: ") &&
                 formatRecord(record, used, sizeof record, format, args) &&
                 appendText(record, used, sizeof record, stamp) && appendText(record, used, sizeof record, "\r\n");
    va_end(args);
    if (built) {
        fileBytes += static_cast<int64_t>(fwrite_unlocked(record, 1, used, logFile));
    } else {
        fputs("Message: ", logFile);
        va_start(args, format);
        const int length = vfprintf(logFile, format, args);
        va_end(args);
        fputs(stamp, logFile);
        fputs("\r\n", logFile);
        fileBytes += static_cast<int64_t>(strlen("Message: ") + strlen(stamp) + 2) + (length > 0 ? length : 0);
    }
    if (flushEachWrite)
        fflush(logFile);
    return 0;
}

// Converting to local time was most of the cost of a record, and the stamp
// changes only once a second, so it is formatted again only then.
char *LogManager::getTimeString() {
    static char time_str[30];
    static time_t shown = static_cast<time_t>(-1);
    const time_t now = time(nullptr);
    if (now == shown && time_str[0] != '\0')
        return time_str;
    struct tm local;
    localtime_r(&now, &local);
    snprintf(time_str, sizeof time_str, "LOG_TIME:%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    shown = now;
    return time_str;
}

bool LogManager::isOpen() const { return logFile != nullptr; }

void LogManager::reset() {
    shutDown();
    flushEachWrite = false;
    rotateAt = ROTATE_AT_BYTES;
    fileBytes = 0;
    resetRegistry();
}
