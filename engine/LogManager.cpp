// Time-stamped records in "quillmere.log", truncated at every start.
#include "LogManager.h"

#include <cstdarg>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

LogManager::LogManager() : flushEachWrite(false), logFile(nullptr) {}

LogManager &LogManager::getInstance() {
    static LogManager instance;
    return instance;
}

// A planted symbolic link must not let the game truncate some other file, so
// the log is opened without following one; the game then runs without a log.
static FILE *openLogFile() {
    const int fd = open("quillmere.log", O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    FILE *file = fdopen(fd, "w");
    if (file == nullptr)
        close(fd);
    return file;
}

void LogManager::startUp(bool flush) {
    flushEachWrite = flush;
    if (logFile == nullptr)
        logFile = openLogFile();
    writeLog("LogManger started successfully.");
}

void LogManager::shutDown() {
    if (logFile == nullptr)
        return;
    writeLog("LogManger ended.");
    fclose(logFile);
    logFile = nullptr;
}

int LogManager::writeLog(const char *format, ...) {
    if (logFile == nullptr)
        return 0;
    fputs("Message: ", logFile);
    const char *stamp = getTimeString();
    va_list args;
    va_start(args, format);
    vfprintf(logFile, format, args);
    va_end(args);
    fputs(stamp, logFile);
    fputs("\r\n", logFile);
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
