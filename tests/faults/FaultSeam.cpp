// A library preloaded into a program under test that counts its calls of the
// file, lock, stream and ncurses functions below and makes one of them fail,
// so that the program's error paths run on demand.
//
//   QUILLMERE_FAULT=write:3     the third write fails, every other succeeds
//   QUILLMERE_FAULT=write:3+    the third and every later write fail
//   QUILLMERE_FAULT_COUNTS=FILE at exit, "NAME COUNT" for every call seen,
//                               and "injected NAME N" for each failure made
//
// Writes to a terminal are counted apart, as write_tty: one that fails means
// the terminal itself is gone, and nothing can be given back to it. Reads
// from a terminal are not counted at all.
#define NCURSES_NOMACROS
#include <curses.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum Call {
    OPEN, OPENAT, READ, PREAD, WRITE, WRITE_TTY, FSYNC, FTRUNCATE, RENAME, RENAMEAT, UNLINK, UNLINKAT, MKDIR,
    STAT, LSTAT, FSTAT, FSTATAT, ACCESS, FCNTL, FLOCK, FDOPEN, FCLOSE, FFLUSH, FWRITE, FWRITE_UNLOCKED,
    NEWTERM, NEWWIN, START_COLOR, INIT_PAIR, CURS_SET, CLEAROK, LEAVEOK, WATTR_ON,
    KEYPAD, CBREAK, NODELAY, NONL, NOECHO, WREFRESH, DOUPDATE, CALL_COUNT
};

// The errno each failure leaves: what the call most often meets for real
// (the ncurses calls answer ERR or null, and set none).
struct CallKind {
    const char *name;
    int error;
};

const CallKind kCalls[CALL_COUNT] = {
    {"open", EACCES},      {"openat", EACCES},     {"read", EIO},       {"pread", EIO},
    {"write", ENOSPC},     {"write_tty", EIO},
    {"fsync", EIO},        {"ftruncate", EIO},     {"rename", EIO},     {"renameat", EIO},
    {"unlink", EIO},       {"unlinkat", EIO},      {"mkdir", ENOSPC},   {"stat", EACCES},
    {"lstat", EACCES},     {"fstat", EIO},         {"fstatat", EACCES}, {"access", EACCES},
    {"fcntl", EBADF},      {"flock", ENOLCK},      {"fdopen", ENOMEM},  {"fclose", EIO},
    {"fflush", EIO},       {"fwrite", ENOSPC},     {"fwrite_unlocked", ENOSPC},
    {"newterm", 0},        {"newwin", 0},          {"start_color", 0},  {"init_pair", 0},
    {"curs_set", 0},       {"clearok", 0},         {"leaveok", 0},      {"wattr_on", 0},
    {"keypad", 0},         {"cbreak", 0},          {"nodelay", 0},      {"nonl", 0},
    {"noecho", 0},         {"wrefresh", 0},        {"doupdate", 0},
};

long counts[CALL_COUNT];
long injected[CALL_COUNT];
int target = -1;
long nth = 0;
bool persistent = false;
bool planRead = false;
bool exiting = false;

void stopCounting() { exiting = true; }

// Registered at the first call, from the program's own code, so that it runs
// before the exit handlers registered earlier: a coverage build's counters,
// written out at exit, are none of the program's calls.
void readPlan() {
    planRead = true;
    atexit(stopCounting);
    const char *plan = getenv("QUILLMERE_FAULT");
    if (plan == nullptr)
        return;
    const char *colon = strchr(plan, ':');
    if (colon == nullptr)
        return;
    for (int c = 0; c < CALL_COUNT; c++)
        if (strlen(kCalls[c].name) == static_cast<size_t>(colon - plan) &&
            strncmp(plan, kCalls[c].name, colon - plan) == 0)
            target = c;
    char *end = nullptr;
    nth = strtol(colon + 1, &end, 10);
    persistent = end != nullptr && *end == '+';
}

// Counts the call; true when it is the one to fail, with errno set.
bool failing(Call call) {
    if (!planRead)
        readPlan();
    if (exiting)
        return false;
    const long n = ++counts[call];
    if (call != target || n < nth || (n > nth && !persistent))
        return false;
    injected[call]++;
    errno = kCalls[call].error;
    return true;
}

template <typename Function> Function real(const char *name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Through the real functions, so that the report counts nothing of its own.
__attribute__((destructor)) void reportCounts() {
    const char *path = getenv("QUILLMERE_FAULT_COUNTS");
    if (path == nullptr)
        return;
    const int saved = errno;
    auto realOpen = real<int (*)(const char *, int, ...)>("open");
    auto realWrite = real<ssize_t (*)(int, const void *, size_t)>("write");
    const int fd = realOpen(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char line[128];
    for (int c = 0; c < CALL_COUNT; c++) {
        int length = snprintf(line, sizeof line, "%s %ld\n", kCalls[c].name, counts[c]);
        realWrite(fd, line, static_cast<size_t>(length));
        if (injected[c] == 0)
            continue;
        length = snprintf(line, sizeof line, "injected %s %ld\n", kCalls[c].name, injected[c]);
        realWrite(fd, line, static_cast<size_t>(length));
    }
    close(fd);
    errno = saved;
}

bool takesMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

} // namespace

extern "C" {

// The mode is read only where the flags say one was passed.
int open(const char *path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = takesMode(flags) ? va_arg(args, mode_t) : 0;
    va_end(args);
    return failing(OPEN) ? -1 : real<int (*)(const char *, int, ...)>("open")(path, flags, mode);
}

int openat(int directory, const char *path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = takesMode(flags) ? va_arg(args, mode_t) : 0;
    va_end(args);
    return failing(OPENAT) ? -1 : real<int (*)(int, const char *, int, ...)>("openat")(directory, path, flags, mode);
}

// The keyboard is left alone: a key that fails to arrive is no error path,
// and a title screen without keys waits for ever, as it should.
ssize_t read(int fd, void *data, size_t size) {
    if (!isatty(fd) && failing(READ))
        return -1;
    return real<ssize_t (*)(int, void *, size_t)>("read")(fd, data, size);
}

ssize_t pread(int fd, void *data, size_t size, off_t offset) {
    return failing(PREAD) ? -1 : real<ssize_t (*)(int, void *, size_t, off_t)>("pread")(fd, data, size, offset);
}

ssize_t write(int fd, const void *data, size_t size) {
    if (failing(isatty(fd) ? WRITE_TTY : WRITE))
        return -1;
    return real<ssize_t (*)(int, const void *, size_t)>("write")(fd, data, size);
}

int fsync(int fd) { return failing(FSYNC) ? -1 : real<int (*)(int)>("fsync")(fd); }

int ftruncate(int fd, off_t length) {
    return failing(FTRUNCATE) ? -1 : real<int (*)(int, off_t)>("ftruncate")(fd, length);
}

int rename(const char *from, const char *to) {
    return failing(RENAME) ? -1 : real<int (*)(const char *, const char *)>("rename")(from, to);
}

int renameat(int fromDirectory, const char *from, int toDirectory, const char *to) {
    if (failing(RENAMEAT))
        return -1;
    return real<int (*)(int, const char *, int, const char *)>("renameat")(fromDirectory, from, toDirectory, to);
}

int unlink(const char *path) { return failing(UNLINK) ? -1 : real<int (*)(const char *)>("unlink")(path); }

int unlinkat(int directory, const char *path, int flags) {
    return failing(UNLINKAT) ? -1 : real<int (*)(int, const char *, int)>("unlinkat")(directory, path, flags);
}

int mkdir(const char *path, mode_t mode) {
    return failing(MKDIR) ? -1 : real<int (*)(const char *, mode_t)>("mkdir")(path, mode);
}

int stat(const char *path, struct stat *info) {
    return failing(STAT) ? -1 : real<int (*)(const char *, struct stat *)>("stat")(path, info);
}

int lstat(const char *path, struct stat *info) {
    return failing(LSTAT) ? -1 : real<int (*)(const char *, struct stat *)>("lstat")(path, info);
}

int fstat(int fd, struct stat *info) {
    return failing(FSTAT) ? -1 : real<int (*)(int, struct stat *)>("fstat")(fd, info);
}

int fstatat(int directory, const char *path, struct stat *info, int flags) {
    if (failing(FSTATAT))
        return -1;
    return real<int (*)(int, const char *, struct stat *, int)>("fstatat")(directory, path, info, flags);
}

int access(const char *path, int mode) {
    return failing(ACCESS) ? -1 : real<int (*)(const char *, int)>("access")(path, mode);
}

// Every command the game gives takes an int or none; a missing one is
// passed on as whatever the register held, as the C library's own does.
int fcntl(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    void *argument = va_arg(args, void *);
    va_end(args);
    return failing(FCNTL) ? -1 : real<int (*)(int, int, ...)>("fcntl")(fd, command, argument);
}

int flock(int fd, int operation) { return failing(FLOCK) ? -1 : real<int (*)(int, int)>("flock")(fd, operation); }

FILE *fdopen(int fd, const char *mode) {
    return failing(FDOPEN) ? nullptr : real<FILE *(*)(int, const char *)>("fdopen")(fd, mode);
}

// As a close whose last flush fails: what was still buffered is lost, and
// the stream is gone all the same.
int fclose(FILE *stream) {
    const bool fail = failing(FCLOSE);
    if (fail)
        __fpurge(stream);
    const int result = real<int (*)(FILE *)>("fclose")(stream);
    if (!fail)
        return result;
    errno = kCalls[FCLOSE].error;
    return EOF;
}

int fflush(FILE *stream) { return failing(FFLUSH) ? EOF : real<int (*)(FILE *)>("fflush")(stream); }

size_t fwrite(const void *data, size_t size, size_t count, FILE *stream) {
    if (failing(FWRITE))
        return 0;
    return real<size_t (*)(const void *, size_t, size_t, FILE *)>("fwrite")(data, size, count, stream);
}

size_t fwrite_unlocked(const void *data, size_t size, size_t count, FILE *stream) {
    if (failing(FWRITE_UNLOCKED))
        return 0;
    return real<size_t (*)(const void *, size_t, size_t, FILE *)>("fwrite_unlocked")(data, size, count, stream);
}

SCREEN *newterm(const char *type, FILE *output, FILE *input) {
    if (failing(NEWTERM))
        return nullptr;
    return real<SCREEN *(*)(const char *, FILE *, FILE *)>("newterm")(type, output, input);
}

WINDOW *newwin(int rows, int columns, int y, int x) {
    return failing(NEWWIN) ? nullptr : real<WINDOW *(*)(int, int, int, int)>("newwin")(rows, columns, y, x);
}

int start_color() { return failing(START_COLOR) ? ERR : real<int (*)()>("start_color")(); }

int init_pair(short pair, short foreground, short background) {
    if (failing(INIT_PAIR))
        return ERR;
    return real<int (*)(short, short, short)>("init_pair")(pair, foreground, background);
}

int curs_set(int visibility) { return failing(CURS_SET) ? ERR : real<int (*)(int)>("curs_set")(visibility); }

int clearok(WINDOW *window, bool on) {
    return failing(CLEAROK) ? ERR : real<int (*)(WINDOW *, bool)>("clearok")(window, on);
}

int leaveok(WINDOW *window, bool on) {
    return failing(LEAVEOK) ? ERR : real<int (*)(WINDOW *, bool)>("leaveok")(window, on);
}

int wattr_on(WINDOW *window, attr_t attributes, void *options) {
    if (failing(WATTR_ON))
        return ERR;
    return real<int (*)(WINDOW *, attr_t, void *)>("wattr_on")(window, attributes, options);
}

int keypad(WINDOW *window, bool on) {
    return failing(KEYPAD) ? ERR : real<int (*)(WINDOW *, bool)>("keypad")(window, on);
}

int cbreak() { return failing(CBREAK) ? ERR : real<int (*)()>("cbreak")(); }

int nodelay(WINDOW *window, bool on) {
    return failing(NODELAY) ? ERR : real<int (*)(WINDOW *, bool)>("nodelay")(window, on);
}

int nonl() { return failing(NONL) ? ERR : real<int (*)()>("nonl")(); }

int noecho() { return failing(NOECHO) ? ERR : real<int (*)()>("noecho")(); }

int wrefresh(WINDOW *window) { return failing(WREFRESH) ? ERR : real<int (*)(WINDOW *)>("wrefresh")(window); }

int doupdate() { return failing(DOUPDATE) ? ERR : real<int (*)()>("doupdate")(); }

} // extern "C"
