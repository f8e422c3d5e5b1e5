// Signal handlers that only set flags, and the between-frames work they ask
// for: a clean stop and resume of the screen, and ending with the signal.
// The terminal's give-back from a handler uses async-signal-safe calls only.
#include "SignalWatcher.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t endingCaught = 0;
volatile sig_atomic_t stopCaught = 0;
volatile sig_atomic_t continueCaught = 0;

void onStop(int) { stopCaught = 1; }

void onContinue(int) { continueCaught = 1; }

// The first ending signal only, however close a second comes, even one no
// handler's mask can hold off.
bool noteFirst(int number) {
    sig_atomic_t none = 0;
    return __atomic_compare_exchange_n(&endingCaught, &none, number, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

// The terminal a handler may give back; -1 while the screen is not up, or
// left for a stop. The screen's terminal stays known while it is left.
volatile sig_atomic_t heldFd = -1;
volatile sig_atomic_t screenFd = -1;
termios heldModes;
char heldLeave[512];
size_t heldLeaveLength = 0;
// Read only between frames, never by a handler.
int (*heldBlank)() = nullptr;

// The refresh under way, if any, and the one an ending signal found blocked.
volatile sig_atomic_t refreshing = 0;
volatile sig_atomic_t refreshCount = 0;
volatile sig_atomic_t blockedRefresh = -1;
timespec blockedSince;

// A refresh that has not returned this long after the line was freed will
// not: the line is held by hardware flow control, or never read.
const long kBlockedNs = 900L * 1000 * 1000;

// How often a game waiting in the background asks whether it is in the
// foreground again: fg shows it within this.
const timespec kForegroundLook = {0, 100L * 1000 * 1000};

// Each of these would end the process by default, leaving the terminal raw
// and the log's buffer unwritten. A CPU limit's first, soft signal leaves
// time for the shut-down before the hard limit kills.
const int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                              SIGVTALRM, SIGPROF, SIGPWR, SIGSTKFLT, SIGXCPU};

// A log or score write that fails must fail as a write, not end the game: a
// file-size limit (ulimit -f) or a pipe whose reader went away. I/O-possible
// is a notice like a resize, never a request to stop; the game asks for it
// on no descriptor, and one shared with another process may send it on
// every key.
const int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ, SIGIO};

// Raised by a fault or sent: the terminal is given back, then the signal
// takes its default course, core dump included.
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// What each crash signal did before, for a handler (a sanitizer's) to be
// called on after the terminal is given back.
struct sigaction crashBefore[NSIG];

sigset_t endingSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : kEndingSignals)
        sigaddset(&set, number);
    for (int number = SIGRTMIN; number <= SIGRTMAX; number++)
        sigaddset(&set, number);
    return set;
}

unsigned long bitOf(int number) { return 1UL << (number - 1); }

// The library's mask calls leave out the two signals it keeps for itself; the
// kernel's own takes every signal as it stands.
unsigned long maskSignals(int how, unsigned long bits) {
    unsigned long before = 0;
    syscall(SYS_rt_sigprocmask, how, &bits, &before, sizeof bits);
    return before;
}

// The two signals below SIGRTMIN that the threads library keeps for itself
// (cancellation, and set-uid across threads) also end the process by default
// when sent from outside, but its sigaction refuses them. They are taken at
// the kernel's own interface, and what the library sends itself still goes to
// its own handler. Only where the kernel's action has the layout below.
#if defined(__linux__) && defined(__GLIBC__) && defined(__x86_64__)
#define QUILLMERE_RESERVED_SIGNALS 1
const int kReservedSignals[] = {32, 33};
const unsigned long kRestorerGiven = 0x04000000;

// The handler is either kind, as the flags say.
struct KernelAction {
    void (*handler)();
    unsigned long flags;
    void (*restorer)();
    unsigned long mask;
};

long kernelAction(int number, const KernelAction *action, KernelAction *before) {
    return syscall(SYS_rt_sigaction, number, action, before, sizeof(unsigned long));
}

// The library's own handler for each, where it had set one.
KernelAction reservedBefore[2];

bool isReserved(int number) { return number >= 32 && number < SIGRTMIN; }
#endif

// The library's raise refuses the reserved signals too.
void raiseAny(int number) {
#ifdef QUILLMERE_RESERVED_SIGNALS
    if (isReserved(number)) {
        kill(getpid(), number);
        return;
    }
#endif
    raise(number);
}

void setDefault(int number) {
#ifdef QUILLMERE_RESERVED_SIGNALS
    if (isReserved(number)) {
        const KernelAction action = {};
        kernelAction(number, &action, nullptr);
        return;
    }
#endif
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigaction(number, &action, nullptr);
}

void setHandler(int number, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    // One ending handler at a time, so the first signal is the one noted
    // however close together two arrive.
    action.sa_mask = endingSet();
    // Interrupted terminal writes resume; the frame's sleep resumes itself.
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
}

bool ignoredAtStart(int number, struct sigaction &current) {
    return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// A signal ignored by whoever started the game (nohup, a background job)
// stays ignored.
void takeOver(int number, void (*handler)(int)) {
    struct sigaction current = {};
    if (ignoredAtStart(number, current))
        return;
    // The profiling timer belongs to a profiler that set its handler first.
    if (number == SIGPROF && current.sa_handler != SIG_DFL)
        return;
    setHandler(number, handler);
}

void takeCrash(int number, void (*handler)(int, siginfo_t *, void *)) {
    struct sigaction current = {};
    if (ignoredAtStart(number, current))
        return;
    // A second install must not take its own handler for the one before.
    if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == handler)
        return;
    crashBefore[number] = current;
    struct sigaction action = {};
    action.sa_sigaction = handler;
    action.sa_mask = endingSet();
    // Reset on entry: a fault that recurs after the handler meets the
    // default action, and so does the signal raised again from inside.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigaction(number, &action, nullptr);
}

bool screenLive() { return stdscr != nullptr && !isendwin(); }

// Whatever the terminal showed before is gone (the shell drew on it, or the
// alternate screen was left), so the next refresh redraws every cell.
void repaintAll() {
    flushinp();
    clearok(curscr, TRUE);
}

// What is still queued for the screen is worthless once the game ends; a
// line stopped by flow control is started again.
void freeLine(int fd) {
    tcflush(fd, TCOFLUSH);
    tcflow(fd, TCOON);
}

// Another writer holds the terminal for a moment (the shell printing a
// job's notice as the game ends in the background): a write that does not
// wait is refused meanwhile, so it is tried again, this often, a
// millisecond apart.
const int kLeaveTries = 1000;
const timespec kLeaveNap = {0, 1000L * 1000};

// Never blocks: the descriptor is non-blocking for the leave only, as its
// open file is the shell's too.
void writeLeave(int fd) {
    const int saved = errno;
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    size_t done = 0;
    for (int refused = 0; done < heldLeaveLength && refused < kLeaveTries;) {
        const ssize_t wrote = write(fd, heldLeave + done, heldLeaveLength - done);
        if (wrote > 0) {
            done += static_cast<size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno != EAGAIN && errno != EINTR)
            break;
        refused++;
        nanosleep(&kLeaveNap, nullptr);
    }
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags);
    errno = saved;
}

void giveBackTerminal() {
    const int fd = heldFd;
    if (fd < 0)
        return;
    heldFd = -1;
    freeLine(fd);
    writeLeave(fd);
    tcsetattr(fd, TCSANOW, &heldModes);
}

// Also when the terminal has no foreground group to ask about, or is none.
// Asked on the way out of a failed start too, whose reason is in errno.
bool holdsForeground(int fd) {
    const int saved = errno;
    const pid_t foreground = tcgetpgrp(fd);
    errno = saved;
    return foreground < 0 || foreground == getpgrp();
}

// Every signal that ends the game, and the stop and continue.
unsigned long wakingSignals() {
    unsigned long bits = bitOf(SIGCONT) | bitOf(SIGTSTP);
    for (int number : kEndingSignals)
        bits |= bitOf(number);
    for (int number = 32; number <= SIGRTMAX; number++)
        bits |= bitOf(number);
    return bits;
}

// From the background every read, write or mode change of the terminal would
// stop the game again (or end its wait on the terminal), so on the way out
// none may.
struct JobStops {
    int number;
    bool ignoredAtStart;
};
JobStops jobStops[] = {{SIGTTOU, false}, {SIGTTIN, false}};

void ignoreJobStops() {
    for (const JobStops &stop : jobStops)
        signal(stop.number, SIG_IGN);
}

// The signal's default action, now: for an ending signal, the end.
void raiseDefault(int number) {
    setDefault(number);
    maskSignals(SIG_UNBLOCK, bitOf(number));
    raiseAny(number);
}

void dieBy(int number) {
    raiseDefault(number);
    _exit(128 + number);
}

// Also called outside a handler, so it may run twice for one refresh;
// that changes nothing.
void freeLineForTheEnd() {
    if (heldFd < 0)
        return;
    freeLine(heldFd);
    blockedRefresh = refreshCount;
    clock_gettime(CLOCK_MONOTONIC, &blockedSince);
    // Comes back to look, should nobody else send a signal.
    alarm(1);
}

long nsSince(const timespec &start) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec);
}

// Raised again here, the signal waits for the handler's return; a fault
// simply recurs. Either way it then meets its default action.
void onCrash(int number, siginfo_t *info, void *context) {
    giveBackTerminal();
    const struct sigaction &before = crashBefore[number];
    if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr)
        before.sa_sigaction(number, info, context);
    else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN)
        before.sa_handler(number);
    else
        raise(number);
}

void stopHere() {
    setHandler(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    setHandler(SIGTSTP, onStop);
}

// Only the first is noted: a second, of the same kind or another, asks for
// the shut-down already on its way; acting on it would end the process
// before the terminal is given back. Unless the refresh the first found
// blocked is blocked still: then nothing else will end the game.
void onEnding(int number) {
    if (noteFirst(number)) {
        ignoreJobStops();
        if (refreshing != 0)
            freeLineForTheEnd();
        return;
    }
    if (refreshing != 0 && blockedRefresh == refreshCount && nsSince(blockedSince) >= kBlockedNs) {
        giveBackTerminal();
        dieBy(endingCaught);
    }
}

#ifdef QUILLMERE_RESERVED_SIGNALS
// What the threads library sends itself (a thread-directed signal from this
// process) is its own business; anything else asks for the end.
void onReserved(int number, siginfo_t *info, void *context) {
    const KernelAction &theirs = reservedBefore[number - 32];
    const bool own = info != nullptr && info->si_code == SI_TKILL && info->si_pid == getpid();
    if (own && theirs.handler != nullptr) {
        if ((theirs.flags & SA_SIGINFO) != 0)
            reinterpret_cast<void (*)(int, siginfo_t *, void *)>(theirs.handler)(number, info, context);
        else
            reinterpret_cast<void (*)(int)>(theirs.handler)(number);
        return;
    }
    onEnding(number);
}

// The new action is the one the library made for the continue handler, with
// its return trampoline, given our handler: the kernel needs the trampoline,
// and only the library knows it.
void takeReserved() {
    KernelAction model = {};
    if (kernelAction(SIGCONT, nullptr, &model) != 0 || (model.flags & kRestorerGiven) == 0)
        return;
    model.handler = reinterpret_cast<void (*)()>(onReserved);
    model.flags |= SA_SIGINFO;
    for (int number : kReservedSignals)
        model.mask |= bitOf(number);
    for (int number : kReservedSignals) {
        KernelAction current = {};
        if (kernelAction(number, nullptr, &current) != 0 || current.handler == model.handler)
            continue;
        // Unlike the other signals, found ignored they are taken all the
        // same: the library's posix_spawn marks them so in every program a
        // threaded one starts (make, for one), as it cannot pass its own
        // handlers on. Nobody ignores them by choice.
        if (reinterpret_cast<void (*)(int)>(current.handler) == SIG_IGN)
            current = {};
        reservedBefore[number - 32] = current;
        kernelAction(number, &model, nullptr);
    }
}
#endif

} // namespace

void SignalWatcher::install() {
    for (int number : kEndingSignals)
        takeOver(number, onEnding);
    for (int number = SIGRTMIN; number <= SIGRTMAX; number++)
        takeOver(number, onEnding);
    for (int number : kIgnoredSignals)
        signal(number, SIG_IGN);
    for (int number : kCrashSignals)
        takeCrash(number, onCrash);
    takeOver(SIGTSTP, onStop);
    // A continue continues whatever its disposition; ignored, it would only
    // keep the game from knowing.
    setHandler(SIGCONT, onContinue);
    if (endingCaught == 0)
        for (JobStops &stop : jobStops) {
            struct sigaction current = {};
            stop.ignoredAtStart = ignoredAtStart(stop.number, current);
        }
#ifdef QUILLMERE_RESERVED_SIGNALS
    takeReserved();
#endif
}

int SignalWatcher::endingSignal() { return endingCaught; }

void SignalWatcher::noteHangUp() {
    if (noteFirst(SIGHUP))
        ignoreJobStops();
}

// An ending signal wins over a stop or a repaint: a game sent TERM and
// CONT while stopped (as the shell's kill does) ends at once, wherever it is.
void SignalWatcher::serviceStop() {
    if (endingCaught != 0)
        return;
    if (stopCaught != 0) {
        stopCaught = 0;
        suspend();
    }
    if (continueCaught != 0) {
        continueCaught = 0;
        // Stopped by a signal no process can catch: the terminal modes may
        // have been changed meanwhile.
        if (screenLive() && awaitForeground()) {
            reset_prog_mode();
            repaintAll();
        }
    }
}

// While stopped the terminal is the shell's: a crash then has nothing to
// give back.
void SignalWatcher::suspend() {
    const bool wasLive = screenLive();
    const int fd = heldFd;
    if (wasLive) {
        def_prog_mode();
        beginRefresh();
        // The shell's screen is shown while stopped: nothing may spill into it.
        if (heldBlank != nullptr)
            heldBlank();
        endwin();
        endRefresh();
        heldFd = -1;
    }
    // Stopped here until continued. In an orphaned process group the kernel
    // discards the stop and the game simply goes on.
    stopHere();
    continueCaught = 0;
    if (wasLive && awaitForeground()) {
        heldFd = fd;
        // The game's modes before anything is sent: the terminal answers the
        // status query at once, and the shell's echo would show the answer
        // on the shell's own screen.
        reset_prog_mode();
        repaintAll();
    }
}

// Continued in the background, the game draws nothing and reads nothing: it
// waits until the shell brings it to the foreground or it is asked to end. A
// shell's fg sends no signal to a job it already knows to be running, so the
// terminal is asked again now and then. A terminal that goes away meanwhile
// ends the game as a hang-up. The waking signals are held off but for the
// wait itself, so none slips in between the test and the wait. True when the
// screen may be taken back.
bool SignalWatcher::awaitForeground() {
    const int fd = screenFd;
    const unsigned long before = maskSignals(SIG_BLOCK, wakingSignals());
    while (endingCaught == 0 && !holdsForeground(fd)) {
        if (stopCaught != 0) {
            stopCaught = 0;
            maskSignals(SIG_SETMASK, before);
            stopHere();
            maskSignals(SIG_BLOCK, wakingSignals());
            continue;
        }
        // Only a hang-up or an error is asked for, never input: a background
        // read would stop the game.
        pollfd line = {fd, 0, 0};
        timespec look = kForegroundLook;
        if (syscall(SYS_ppoll, &line, 1, &look, &before, sizeof before) > 0)
            noteHangUp();
    }
    maskSignals(SIG_SETMASK, before);
    continueCaught = 0;
    return endingCaught == 0;
}

bool SignalWatcher::ownsTerminal() { return holdsForeground(screenFd); }

void SignalWatcher::leaveFromBackground() {
    const int fd = heldFd;
    if (fd < 0)
        return;
    heldFd = -1;
    const unsigned long before = maskSignals(SIG_BLOCK, bitOf(SIGTTOU));
    writeLeave(fd);
    maskSignals(SIG_SETMASK, before);
}

void SignalWatcher::reset() {
    if (endingCaught != 0)
        for (const JobStops &stop : jobStops)
            signal(stop.number, stop.ignoredAtStart ? SIG_IGN : SIG_DFL);
    endingCaught = 0;
    stopCaught = 0;
    continueCaught = 0;
    blockedRefresh = -1;
}

void SignalWatcher::endBySignal() {
    const int number = endingCaught;
    if (number != 0)
        raiseDefault(number);
}

void SignalWatcher::holdTerminal(int fd, const termios &modes, const char *leave, int (*blank)()) {
    heldFd = -1;
    heldModes = modes;
    heldLeaveLength = strnlen(leave, sizeof heldLeave);
    memcpy(heldLeave, leave, heldLeaveLength);
    heldBlank = blank;
    heldFd = fd;
    screenFd = fd;
}

void SignalWatcher::releaseTerminal() {
    heldFd = -1;
    screenFd = -1;
    heldBlank = nullptr;
}

void SignalWatcher::beginRefresh() {
    // Only ever compared for equality, so it may wrap, but never overflow.
    refreshCount = (refreshCount + 1) & 0x3fffffff;
    refreshing = 1;
    // Caught before: what the line still holds would only delay the end.
    if (endingCaught != 0)
        freeLineForTheEnd();
}

void SignalWatcher::endRefresh() {
    refreshing = 0;
    if (blockedRefresh >= 0) {
        blockedRefresh = -1;
        alarm(0);
    }
}
