// Reading, raising and writing the best score. The file is replaced whole
// through a temporary file and a rename, under a lock on its directory, and
// no symbolic link is followed on the way in.
#include "BestScore.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "utility.h"

// Room for any int's digits with white space around them, as an editor or
// another system may leave it; a bigger file is not a score.
static const ssize_t kMostBytes = 64;
// What readBest gives for a file that is there but is no score.
static const int kUnreadable = -2;

BestScore::BestScore(std::string filePath) : path(filePath), lockWait(LOCK_WAIT_MS) {}

void BestScore::setLockWait(int milliseconds) { lockWait = milliseconds; }

int BestScore::getLockWait() const { return lockWait; }

std::string BestScore::fileName() const {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int BestScore::parse(const std::string &text) {
    size_t first = 0;
    size_t end = text.size();
    while (first < end && isspace(static_cast<unsigned char>(text[first])))
        first++;
    while (end > first && isspace(static_cast<unsigned char>(text[end - 1])))
        end--;
    if (end == first || end - first > 10)
        return -1;
    long long value = 0;
    for (size_t i = first; i < end; i++) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value > INT_MAX ? -1 : static_cast<int>(value);
}

static std::string failure(const std::string &what, const std::string &name) {
    return what + " " + name + ": " + strerror(errno);
}

// Every missing directory of the path, made for the player alone.
static int makeDirectories(const std::string &directory, std::string &why) {
    for (size_t end = 1; end <= directory.size(); end++) {
        if (end < directory.size() && directory[end] != '/')
            continue;
        const std::string part = directory.substr(0, end);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = failure("cannot create", part);
            return -1;
        }
    }
    return 0;
}

static bool isSymbolicLink(const std::string &path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The directory itself, so that what is read, written and renamed in it is
// what was locked.
static FileDescriptor openDir(const std::string &directory) {
    return FileDescriptor(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

FileDescriptor BestScore::openDirectory(std::string &why) const {
    if (path.empty()) {
        why = "neither XDG_STATE_HOME nor HOME names a directory";
        return FileDescriptor();
    }
    if (makeDirectories(directory(), why) < 0)
        return FileDescriptor();
    FileDescriptor fd = openDir(directory());
    if (fd.isOpen())
        return fd;
    const int error = errno;
    // A link is refused as "not a directory"; the player is told what it is.
    if (isSymbolicLink(directory())) {
        why = directory() + " is a symbolic link";
        return fd;
    }
    errno = error;
    why = failure("cannot open", directory());
    return fd;
}

// Non-blocking, so that a planted FIFO cannot hang the game; only a small
// regular file can hold a score. The stored best, -1 when there is no file,
// or kUnreadable with the reason in why for one that is there but cannot be
// read or understood: that one may hold a best worth more than this game's.
static int readBest(int directoryFd, const std::string &name, const std::string &shown, std::string &why) {
    const FileDescriptor fd(openat(directoryFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) {
        if (errno == ENOENT)
            return -1;
        why = errno == ELOOP ? shown + " is a symbolic link" : failure("cannot read", shown);
        return kUnreadable;
    }
    struct stat info;
    char text[kMostBytes + 1];
    ssize_t got = -1;
    if (fstat(fd.get(), &info) != 0)
        why = failure("cannot read", shown);
    else if (!S_ISREG(info.st_mode))
        why = shown + " is not a regular file";
    else if (info.st_size > kMostBytes)
        why = shown + " is too long to hold a score";
    else if ((got = read(fd.get(), text, sizeof text)) < 0)
        why = failure("cannot read", shown);
    if (got < 0)
        return kUnreadable;
    const int best = got > kMostBytes ? -1 : BestScore::parse(std::string(text, static_cast<size_t>(got)));
    if (best < 0) {
        why = got > kMostBytes ? shown + " is too long to hold a score" : shown + " does not hold a score";
        return kUnreadable;
    }
    return best;
}

// Only one writer holds the lock, so one fixed temporary name will do; one
// left by a crash is stale.
static int writeBest(int directoryFd, const std::string &name, int score, std::string &why) {
    const std::string temporary = "." + name + ".new";
    unlinkat(directoryFd, temporary.c_str(), 0);
    FileDescriptor fd(openat(directoryFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.isOpen()) {
        why = failure("cannot create", temporary);
        return -1;
    }
    const std::string text = std::to_string(score) + "\n";
    const bool written = writeWhole(fd.get(), text.data(), text.size()) && fsync(fd.get()) == 0;
    // The first failure is the reason: the close after it must not replace it.
    const int error = errno;
    const bool closed = fd.close() == 0;
    if (!written)
        errno = error;
    if (!written || !closed || renameat(directoryFd, temporary.c_str(), directoryFd, name.c_str()) != 0) {
        why = failure("cannot write", name);
        unlinkat(directoryFd, temporary.c_str(), 0);
        return -1;
    }
    fsync(directoryFd);
    return 0;
}

int BestScore::load() const {
    if (path.empty())
        return -1;
    const FileDescriptor fd = openDir(directory());
    if (!fd.isOpen())
        return -1;
    std::string why;
    const int best = readBest(fd.get(), fileName(), path, why);
    return best < 0 ? -1 : best;
}

static std::string parentOf(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BestScore::directory() const { return parentOf(path); }

// The state directory, or the nearest of those above it that exists; what
// stands there may yet be no directory.
int BestScore::nearestDirectory(std::string &existing, struct stat &info, std::string &why) const {
    existing = directory();
    while (stat(existing.c_str(), &info) != 0) {
        if (errno != ENOENT || existing == "/" || existing == ".") {
            why = failure("cannot reach", existing);
            return -1;
        }
        existing = parentOf(existing);
    }
    return 0;
}

// Creates nothing, so that a run that saves no score leaves no trace: the
// nearest directory of the path that exists must be one the player can write
// in, and a file already there must hold a score, or record would leave it.
int BestScore::check(std::string &why) const {
    if (path.empty()) {
        why = "neither XDG_STATE_HOME nor HOME names a directory";
        return -1;
    }
    std::string existing;
    struct stat info;
    if (nearestDirectory(existing, info, why) != 0)
        return -1;
    if (!S_ISDIR(info.st_mode)) {
        why = existing + " is not a directory";
        return -1;
    }
    if (lstat(directory().c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        why = directory() + " is a symbolic link";
        return -1;
    }
    // Making a name in a directory takes search as well as write; record
    // also reads the state directory itself, to lock it.
    const int needed = existing == directory() ? R_OK | W_OK | X_OK : W_OK | X_OK;
    if (access(existing.c_str(), needed) != 0) {
        why = failure("cannot write in", existing);
        return -1;
    }
    if (existing != directory())
        return 0;
    const FileDescriptor fd = openDir(existing);
    if (!fd.isOpen()) {
        why = failure("cannot open", existing);
        return -1;
    }
    const int stored = readBest(fd.get(), fileName(), path, why);
    if (stored == kUnreadable) {
        why += "; it is left as it is";
        return -1;
    }
    return 0;
}

// A file system that the player can put no block or no file in; one that
// counts no files at all has no limit on them.
static bool noRoom(const std::string &directory) {
    struct statvfs room;
    return statvfs(directory.c_str(), &room) == 0 &&
           (room.f_bavail == 0 || (room.f_files > 0 && room.f_favail == 0));
}

// Taken and let go at once: a save waits for a lock another holds, and may
// not get it. Empty when the lock is free, else why it is not.
static std::string lockInTheWay(const std::string &directory) {
    const FileDescriptor fd = openDir(directory);
    if (!fd.isOpen())
        return failure("cannot open", directory);
    std::string why;
    if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        why = errno == EWOULDBLOCK ? directory + " is locked by another process" : failure("cannot lock", directory);
    return why;
}

int BestScore::checkNow(int score, std::string &why) const {
    if (check(why) != 0)
        return -1;
    const rlim_t bytes = std::to_string(score).size() + 1;
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < bytes) {
        why = "files may not grow past " + std::to_string(limit.rlim_cur) + " bytes";
        return -1;
    }
    std::string existing;
    struct stat info;
    if (nearestDirectory(existing, info, why) != 0)
        return -1;
    if (noRoom(existing)) {
        why = "no room is left on the file system of " + existing;
        return -1;
    }
    const std::string locked = existing == directory() ? lockInTheWay(existing) : "";
    if (locked.empty())
        return 0;
    why = locked;
    return -1;
}

static long long monotonicMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Tried again every few milliseconds rather than waited on, so that the wait
// has an end; -1 with errno EWOULDBLOCK once the time is up.
static int lockWithin(int fd, int milliseconds) {
    const long long deadline = monotonicMs() + milliseconds;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return -1;
        if (monotonicMs() >= deadline) {
            errno = EWOULDBLOCK;
            return -1;
        }
        const timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return 0;
}

int BestScore::record(int score, int &best, std::string &why) const {
    best = -1;
    const FileDescriptor fd = openDirectory(why);
    if (!fd.isOpen())
        return BEST_NOT_SAVED;
    // Two games ending at once must not both read the old best.
    if (lockWithin(fd.get(), lockWait) != 0) {
        if (errno == EWOULDBLOCK)
            why = directory() + " is still locked by another process after " + std::to_string(lockWait) + " ms";
        else
            why = failure("cannot lock", directory());
        return BEST_NOT_SAVED;
    }
    const int stored = readBest(fd.get(), fileName(), path, why);
    if (stored == kUnreadable) {
        why += "; it is left as it is";
        return BEST_NOT_SAVED;
    }
    if (stored >= score) {
        best = stored;
        return BEST_NOT_BEATEN;
    }
    const int written = writeBest(fd.get(), fileName(), score, why);
    best = written == 0 ? score : stored;
    return written == 0 ? BEST_NEW : BEST_NOT_SAVED;
}
