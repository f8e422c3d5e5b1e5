// Time-stamped records in "quillmere.log", truncated at every start.
#include "LogManager.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

static const char kLogName[] = "quillmere.log";
static const char kOldLogName[] = "quillmere.log.1";

LogManager::LogManager()
    : flushEachWrite(false), logFile(nullptr), rotateAt(ROTATE_AT_BYTES), fileBytes(0), rotating(true),
      stampLength(0), formatter(), cutShortReported(false) {}

// At exit the terminal is the shell's again, so the one line can be read.
LogManager::~LogManager() { reportCutShort(); }

void LogManager::reportCutShort() {
    if (cutShort.empty() || cutShortReported)
        return;
    fprintf(stderr, "quillmere: %s\n", cutShort.c_str());
    cutShortReported = true;
}

LogManager &LogManager::getInstance() {
    static LogManager instance;
    return instance;
}

struct FileKind {
    mode_t type;
    const char *name;
};

static const FileKind kKinds[] = {
    {S_IFLNK, "a symbolic link"},     {S_IFIFO, "a FIFO"},          {S_IFDIR, "a directory"},
    {S_IFCHR, "a character device"}, {S_IFBLK, "a block device"}, {S_IFSOCK, "a socket"},
};

// Empty for the log's own kind of file: regular, under this one name only.
static std::string refusalOf(const struct stat &info) {
    const mode_t type = info.st_mode & S_IFMT;
    const std::string name = std::string(kLogName) + " in the working directory";
    if (type == S_IFREG && info.st_nlink == 1)
        return "";
    if (type == S_IFREG)
        return name + " has " + std::to_string(info.st_nlink) + " links: another file shares it";
    for (const FileKind &kind : kKinds)
        if (type == kind.type)
            return name + " is " + kind.name + ", not a regular file";
    return name + " is not a regular file";
}

// Neither follows nor blocks, and changes no byte before what was opened is
// known to be the log's own file. A name that cannot be opened is refused
// only for what stands there; a directory that cannot be written in just
// leaves the run without a log.
static int openLogDescriptor(int flags, std::string &refusal) {
    const int fd = open(kLogName, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | flags, 0644);
    struct stat info;
    if (fd < 0) {
        const int error = errno;
        if (lstat(kLogName, &info) == 0)
            refusal = refusalOf(info);
        errno = error;
        return -1;
    }
    if (fstat(fd, &info) == 0)
        refusal = refusalOf(info);
    if (!refusal.empty() || fcntl(fd, F_SETFL, 0) != 0 || ftruncate(fd, 0) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Play writes about 60 KB a second; with the default 4 KB buffer each of
// its many writes cost more in the kernel than all the formatting. One
// buffer serves every stream, so the stream before must be closed first.
static FILE *streamOf(int fd) {
    FILE *file = fdopen(fd, "w");
    if (file == nullptr) {
        close(fd);
        return nullptr;
    }
    static char buffer[1 << 16];
    setvbuf(file, buffer, _IOFBF, sizeof buffer);
    return file;
}

int LogManager::startUp(bool flush) {
    flushEachWrite = flush;
    if (logFile == nullptr) {
        refusal.clear();
        const int fd = openLogDescriptor(O_CREAT, refusal);
        // An older run's rotated half would read as this run's.
        if (fd >= 0)
            unlink(kOldLogName);
        logFile = fd >= 0 ? streamOf(fd) : nullptr;
        fileBytes = 0;
        rotating = true;
    }
    writeLog("LogManger started successfully.");
    return refusal.empty() ? 0 : -1;
}

void LogManager::setRotateAt(int64_t bytes) { rotateAt = bytes; }

// Between two records, so that none is split and the current file always
// ends with the latest; rename replaces an older half, link or not. The old
// file stays open until the fresh one is: whatever fails on the way, every
// record stays where it was and the next ones follow it.
void LogManager::rotate() {
    if (fflush(logFile) != 0) {
        cutOff(errno);
        return;
    }
    if (rename(kLogName, kOldLogName) != 0) {
        stopRotating("cannot rename it", errno);
        return;
    }
    // Exclusive: whatever appeared under the name since the rename is not ours.
    std::string planted;
    const int fd = openLogDescriptor(O_CREAT | O_EXCL, planted);
    if (fd < 0) {
        stopRotating("cannot start a fresh one; its records go on in quillmere.log.1", errno);
        return;
    }
    fclose(logFile);
    logFile = streamOf(fd);
    fileBytes = 0;
    if (logFile == nullptr)
        cutShort = "the log was cut short: cannot open a fresh quillmere.log";
}

void LogManager::stopRotating(const char *what, int error) {
    rotating = false;
    writeLog("Log not rotated, %s: %s", what, strerror(error));
}

// A log that can no longer be written is closed for the rest of the run, so
// that no record costs a failing write and no error reaches the game.
void LogManager::cutOff(int error) {
    cutShort = std::string("the log was cut short: ") + strerror(error);
    __fpurge(logFile);
    fclose(logFile);
    logFile = nullptr;
}

void LogManager::shutDown() {
    if (logFile == nullptr)
        return;
    writeLog("LogManger ended.");
    if (logFile == nullptr)
        return;
    if (fclose(logFile) != 0 && cutShort.empty())
        cutShort = std::string("the log was cut short: ") + strerror(errno);
    logFile = nullptr;
}

// Each record goes out in one unlocked write: the log is the process's own
// and written from one thread only.
int LogManager::writeLog(const char *format, ...) {
    if (logFile != nullptr && rotating && fileBytes >= rotateAt)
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
    if (written < formatter.size() || (flushEachWrite && fflush(logFile) != 0))
        cutOff(errno);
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

const std::string &LogManager::getRefusal() const { return refusal; }

const std::string &LogManager::getCutShort() const { return cutShort; }

void LogManager::reset() {
    shutDown();
    flushEachWrite = false;
    rotateAt = ROTATE_AT_BYTES;
    fileBytes = 0;
    rotating = true;
    refusal.clear();
    cutShort.clear();
    cutShortReported = false;
    resetRegistry();
}
