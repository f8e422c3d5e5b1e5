// Time-stamped records in "quillmere.log", truncated at every start.
#include "LogManager.h"

#include <cstdarg>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

static const char kLogName[] = "quillmere.log";
static const char kOldLogName[] = "quillmere.log.1";

LogManager::LogManager()
    : flushEachWrite(false), logFile(nullptr), rotateAt(ROTATE_AT_BYTES), fileBytes(0), stampLength(0), formatter() {}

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

// Each record goes out in one unlocked write: the log is the process's own
// and written from one thread only.
int LogManager::writeLog(const char *format, ...) {
    if (logFile != nullptr && fileBytes >= rotateAt)
        rotate();
    if (logFile == nullptr)
        return 0;
    const char *stamp = getTimeString();
    va_list args;
    va_start(args, format);
    const bool inPlace = formatter.buildInPlace(stamp, stampLength, format, args);
    va_end(args);
    if (!inPlace) {
        va_start(args, format);
        formatter.buildWithVsnprintf(stamp, format, args);
        va_end(args);
    }
    return finishRecord(fwrite_unlocked(formatter.data(), 1, formatter.size(), logFile));
}

int LogManager::finishRecord(size_t written) {
    fileBytes += static_cast<int64_t>(written);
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
    stampLength = strlen(time_str);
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
