// Time-stamped records in "quillmere.log", replaced at every start that goes
// ahead and kept within two files of a bounded size.
#include "LogManager.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "utility.h"

static const char kLogName[] = "quillmere.log";
static const char kOldLogName[] = "quillmere.log.1";
static const char kDirVariable[] = "QUILLMERE_LOG_DIR";
// The stream's buffer, and before commit, when there is no stream yet, the
// held records: a start writes few, and one that writes more keeps the first.
static char streamBuffer[1 << 16];

static int64_t rotationPoint(int64_t bound) { return bound - bound / 16; }

LogManager::LogManager()
    : flushEachWrite(false), logFile(nullptr), dir(), where(), holding(false), held(), heldBytes(0),
      bound(BOUND_BYTES), nextRotation(rotationPoint(BOUND_BYTES)), fileBytes(0), liveRenamed(false),
      rotationFailing(false), rotationFailure(), stampLength(0), formatter(), cutShortReported(false) {}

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

// The log's name as said to the player; `where` is empty for the working directory.
static std::string logNameIn(const std::string &where) {
    return std::string(kLogName) + " in " + (where.empty() ? "the working directory" : where);
}

// Empty for the log's own kind of file: regular, under this one name only.
static std::string refusalOf(const struct stat &info, const std::string &where) {
    const mode_t type = info.st_mode & S_IFMT;
    const std::string name = logNameIn(where);
    if (type == S_IFREG && info.st_nlink == 1)
        return "";
    if (type == S_IFREG)
        return name + " has " + std::to_string(info.st_nlink) + " links: another file shares it";
    for (const FileKind &kind : kKinds)
        if (type == kind.type)
            return name + " is " + kind.name + ", not a regular file";
    return name + " is not a regular file";
}

// Neither follows nor blocks, and changes no byte: what was opened is
// checked first. A name that cannot be opened is refused only for what
// stands there; otherwise none, with errno saying why. Read too, to find the
// last whole record after a failed write.
static FileDescriptor openLogDescriptor(int dir, int flags, const std::string &where, std::string &refusal) {
    FileDescriptor fd(openat(dir, kLogName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, 0644));
    struct stat info;
    if (!fd.isOpen()) {
        const int error = errno;
        if (fstatat(dir, kLogName, &info, AT_SYMLINK_NOFOLLOW) == 0)
            refusal = refusalOf(info, where);
        errno = error;
        return fd;
    }
    // One that cannot be checked or made to block is not used, as if it
    // could not be opened.
    const bool checked = fstat(fd.get(), &info) == 0;
    if (checked)
        refusal = refusalOf(info, where);
    if (!checked || !refusal.empty() || fcntl(fd.get(), F_SETFL, 0) != 0) {
        // What failed, but never ENOENT: the file is there, not one to make.
        if (errno == ENOENT)
            errno = EINVAL;
        return FileDescriptor();
    }
    return fd;
}

// Play writes about 60 KB a second; with the default 4 KB buffer each of
// its many writes cost more in the kernel than all the formatting. One
// buffer serves every stream, so the stream before must be closed first.
static FILE *streamOf(FileDescriptor fd) {
    FILE *file = fdopen(fd.get(), "w");
    if (file == nullptr)
        return nullptr;
    fd.release();
    setvbuf(file, streamBuffer, _IOFBF, sizeof streamBuffer);
    return file;
}

// An older run's half would read as this run's. One that another game
// still writes is that game's, and stays.
static void removeOlderHalf(int dir) {
    const FileDescriptor fd(openat(dir, kOldLogName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.isOpen() && flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return;
    unlinkat(dir, kOldLogName, 0);
}

// A write that failed part-way leaves half a record at the end: the file is
// cut back to its last whole record, so that every line it holds is one.
static void trimTornRecord(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_size == 0)
        return;
    const off_t room = 1 << 17;
    const off_t start = info.st_size > room ? info.st_size - room : 0;
    std::string tail(static_cast<size_t>(info.st_size - start), '\0');
    if (pread(fd, &tail[0], tail.size(), start) != static_cast<ssize_t>(tail.size()))
        return;
    const size_t end = tail.rfind("\r\n");
    if (end != std::string::npos)
        (void)!ftruncate(fd, start + static_cast<off_t>(end + 2));
    else if (start == 0)
        (void)!ftruncate(fd, 0);
}

// The directory of both files: QUILLMERE_LOG_DIR, or else the working
// directory. A named one that is not there is a refusal, never made on a guess.
int LogManager::openDirectory() {
    const char *named = getenv(kDirVariable);
    const bool given = named != nullptr && named[0] != '\0';
    dir.reset();
    where = given ? named : "";
    dir.reset(open(given ? named : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen() || !given)
        return 0;
    const std::string name = std::string(kDirVariable) + " names " + named;
    if (errno == ENOENT)
        refusal = name + ", which does not exist";
    else if (errno == ENOTDIR)
        refusal = name + ", which is not a directory";
    else
        refusal = name + ": " + strerror(errno);
    return -1;
}

// A log another running game holds is written by it: this run then plays
// without one, rather than splice the two, and says so at the end.
FileDescriptor LogManager::lockOrLeave(FileDescriptor fd) {
    if (flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
        return fd;
    const int error = errno;
    const std::string name = logNameIn(where);
    if (error == EWOULDBLOCK)
        cutShort = "no log was written: " + name + " is in use by another game";
    else
        cutShort = "no log was written: cannot lock " + name + ": " + strerror(error);
    return FileDescriptor();
}

int LogManager::prepare(bool flush) {
    flushEachWrite = flush;
    if (logFile == nullptr && !holding) {
        refusal.clear();
        heldBytes = 0;
        fileBytes = 0;
        liveRenamed = false;
        rotationFailing = false;
        nextRotation = rotationPoint(bound);
        if (openDirectory() == 0) {
            held = openLogDescriptor(dir.get(), 0, where, refusal);
            // Absent: made at commit, so that a refused start leaves none.
            const bool absent = !held.isOpen() && errno == ENOENT;
            // An earlier run's log left as it is would pass for this one's.
            if (!held.isOpen() && !absent && refusal.empty())
                cutShort = "no log was written: cannot open " + logNameIn(where) + ": " + strerror(errno);
            if (held.isOpen())
                held = lockOrLeave(std::move(held));
            holding = refusal.empty() && (held.isOpen() || absent);
        }
    }
    writeLog("LogManger started successfully.");
    return refusal.empty() ? 0 : -1;
}

void LogManager::commit() {
    if (!holding)
        return;
    holding = false;
    FileDescriptor fd = std::move(held);
    if (!fd.isOpen()) {
        std::string planted;
        fd = openLogDescriptor(dir.get(), O_CREAT, where, planted);
        if (!planted.empty())
            cutShort = "no log was written: " + planted;
        if (fd.isOpen())
            fd = lockOrLeave(std::move(fd));
    }
    // Left as it was, the file would pass an earlier game's records for this one's.
    if (fd.isOpen() && ftruncate(fd.get(), 0) != 0) {
        cutShort = "no log was written: cannot empty " + logNameIn(where) + ": " + strerror(errno);
        fd.reset();
    }
    if (fd.isOpen())
        removeOlderHalf(dir.get());
    // Out before the stream takes the buffer over.
    if (fd.isOpen() && !writeWhole(fd.get(), streamBuffer, heldBytes)) {
        cutShort = std::string("the log was cut short: ") + strerror(errno);
        trimTornRecord(fd.get());
        fd.reset();
    }
    fileBytes = static_cast<int64_t>(heldBytes);
    heldBytes = 0;
    const bool opened = fd.isOpen();
    logFile = opened ? streamOf(std::move(fd)) : nullptr;
    // The start's records are in the file; without a stream nothing follows them.
    if (opened && logFile == nullptr)
        cutShort = std::string("the log was cut short: ") + strerror(errno);
}

int LogManager::startUp(bool flush) {
    const int result = prepare(flush);
    commit();
    return result;
}

void LogManager::setBound(int64_t bytes) {
    bound = bytes;
    nextRotation = rotationPoint(bytes);
}

int64_t LogManager::getBound() const { return bound; }

// Between two records, so that none is split and the current file always
// ends with the latest; rename replaces an older half, link or not. The old
// file stays open until the fresh one is: whatever fails on the way, every
// record stays where it was and the next ones follow it.
void LogManager::rotate() {
    if (fflush(logFile) != 0) {
        cutOff(errno);
        return;
    }
    if (!liveRenamed) {
        if (!stillNamed()) {
            rotationFailed("cannot rename it", errno);
            return;
        }
        if (renameat(dir.get(), kLogName, dir.get(), kOldLogName) != 0) {
            rotationFailed("cannot rename it", errno);
            return;
        }
        liveRenamed = true;
    }
    // Exclusive: whatever appeared under the name since the rename is not ours.
    std::string planted;
    FileDescriptor fd = openLogDescriptor(dir.get(), O_CREAT | O_EXCL, where, planted);
    const int error = errno;
    if (fd.isOpen() && flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        fd.reset();
    if (!fd.isOpen()) {
        rotationFailed("cannot start a fresh one; its records go on in quillmere.log.1", error);
        return;
    }
    fclose(logFile);
    logFile = streamOf(std::move(fd));
    fileBytes = 0;
    liveRenamed = false;
    rotationFailing = false;
    nextRotation = rotationPoint(bound);
    if (logFile == nullptr)
        cutShort = "the log was cut short: cannot open a fresh quillmere.log";
}

// Renaming by name would move whatever stands there now: a file planted in
// place of the log, or another game's.
bool LogManager::stillNamed() {
    struct stat named, open;
    if (fstatat(dir.get(), kLogName, &named, AT_SYMLINK_NOFOLLOW) != 0 || fstat(fileno(logFile), &open) != 0)
        return false;
    if (named.st_dev == open.st_dev && named.st_ino == open.st_ino)
        return true;
    errno = EEXIST;
    return false;
}

// Tried again a little later: a directory in the way may be gone by then.
void LogManager::rotationFailed(const char *what, int error) {
    rotationFailing = true;
    nextRotation = fileBytes + (bound >= 64 ? bound / 64 : 1);
    rotationFailure = std::string(what) + ": " + strerror(error);
    writeLog("Log not rotated, %s", rotationFailure.c_str());
}

// The bound holds whatever failed: the log ends rather than grow without end.
void LogManager::stopAtBound() {
    const std::string why = "the log was cut short: not rotated at its bound (" + rotationFailure + ")";
    if (fflush(logFile) != 0) {
        cutOff(errno);
        return;
    }
    cutShort = why;
    fclose(logFile);
    logFile = nullptr;
}

// A log that can no longer be written is closed for the rest of the run, so
// that no record costs a failing write and no error reaches the game.
void LogManager::cutOff(int error) {
    cutShort = std::string("the log was cut short: ") + strerror(error);
    __fpurge(logFile);
    trimTornRecord(fileno(logFile));
    fclose(logFile);
    logFile = nullptr;
}

void LogManager::shutDown() {
    if (holding) {
        // A start that did not go ahead: the last run's log stays as it was.
        held.reset();
        holding = false;
        heldBytes = 0;
    }
    if (logFile != nullptr)
        writeLog("LogManger ended.");
    if (logFile != nullptr && fflush(logFile) != 0)
        cutOff(errno);
    if (logFile != nullptr) {
        if (fclose(logFile) != 0 && cutShort.empty())
            cutShort = std::string("the log was cut short: ") + strerror(errno);
        logFile = nullptr;
    }
    dir.reset();
}

// Each record goes out in one unlocked write: the log is the process's own
// and written from one thread only.
int LogManager::writeLog(const char *format, ...) {
    if (logFile != nullptr && fileBytes >= nextRotation)
        rotate();
    if (logFile == nullptr && !holding)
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
    const size_t size = formatter.size();
    if (logFile == nullptr) {
        if (heldBytes + size <= sizeof streamBuffer) {
            memcpy(streamBuffer + heldBytes, formatter.data(), size);
            heldBytes += size;
        }
        return 0;
    }
    if (rotationFailing && fileBytes + static_cast<int64_t>(size) > bound) {
        stopAtBound();
        return 0;
    }
    return finishRecord(fwrite_unlocked(formatter.data(), 1, size, logFile), size);
}

int LogManager::finishRecord(size_t written, size_t size) {
    fileBytes += static_cast<int64_t>(written);
    if (written < size || (flushEachWrite && fflush(logFile) != 0))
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

bool LogManager::isOpen() const { return logFile != nullptr || holding; }

const std::string &LogManager::getRefusal() const { return refusal; }

const std::string &LogManager::getCutShort() const { return cutShort; }

void LogManager::reset() {
    shutDown();
    flushEachWrite = false;
    bound = BOUND_BYTES;
    nextRotation = rotationPoint(BOUND_BYTES);
    fileBytes = 0;
    liveRenamed = false;
    rotationFailing = false;
    rotationFailure.clear();
    where.clear();
    refusal.clear();
    cutShort.clear();
    cutShortReported = false;
    resetRegistry();
}
