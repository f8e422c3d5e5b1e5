// The log record, formatted in place where it can be.
#include "LogRecordFormatter.h"

#include <cstdio>

// Holds the slower way to build a record: the text is measured first, then written into a string
// grown to fit.
LogRecordFormatter::LogRecordFormatter() : record(), used(0), longRecord(), fellBack(false) {}

void LogRecordFormatter::buildWithVsnprintf(const char *stamp, const char *format, va_list args) {
    fellBack = true;
    longRecord = "Message: ";
    va_list measure;
    // Measuring spends the list it is given, so it gets a copy and args stays fresh for the second
    // call.
    va_copy(measure, args);
    const int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        const size_t start = longRecord.size();
        // The extra byte takes vsnprintf's terminating null, and the later resize drops it.
        longRecord.resize(start + static_cast<size_t>(length) + 1);
        vsnprintf(&longRecord[start], static_cast<size_t>(length) + 1, format, args);
        longRecord.resize(start + static_cast<size_t>(length));
    }
    longRecord += stamp;
    longRecord += "\r\n";
}
