// Signal handlers that only set flags, and the between-frames work they ask
// for: a clean stop and resume of the screen, and ending with the signal.
// The terminal's give-back from a handler uses async-signal-safe calls only.
#include "SignalWatcher.h"

#include <csignal>
#include <cstring>
#include <ctime>

#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include "GraphicsManager.h"

namespace {

volatile sig_atomic_t endingCaught = 0;
volatile sig_atomic_t stopCaught = 0;
volatile sig_atomic_t continueCaught = 0;

// The terminal a handler may give back; -1 while the screen is not up.
volatile sig_atomic_t heldFd = -1;
termios heldModes;
char heldLeave[512];
size_t heldLeaveLength = 0;

// The refresh under way, if any, and the one an ending signal found blocked.
volatile sig_atomic_t refreshing = 0;
volatile sig_atomic_t refreshCount = 0;
volatile sig_atomic_t blockedRefresh = -1;
timespec blockedSince;

// A refresh that has not returned this long after the line was freed will
// not: the line is held by hardware flow control, or never read.
const long kBlockedNs = 900L * 1000 * 1000;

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

// Never blocks: the descriptor is non-blocking for the one write only, as
// its open file is the shell's too.
void giveBackTerminal() {
    const int fd = heldFd;
    if (fd < 0)
        return;
    heldFd = -1;
    freeLine(fd);
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    ssize_t ignored = write(fd, heldLeave, heldLeaveLength);
    (void)ignored;
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags);
    tcsetattr(fd, TCSANOW, &heldModes);
}

void dieBy(int number) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigaction(number, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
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

} // namespace

void SignalWatcher::install() {
    for (int number : kEndingSignals)
        takeOver(number, onEnding);
    // The real-time signals end the process by default too; SIGRTMIN already
    // leaves out the numbers the threads library keeps for itself.
    for (int number = SIGRTMIN; number <= SIGRTMAX; number++)
        takeOver(number, onEnding);
    for (int number : kIgnoredSignals)
        signal(number, SIG_IGN);
    for (int number : kCrashSignals)
        takeCrash(number, onCrash);
    takeOver(SIGTSTP, onStop);
    takeOver(SIGCONT, onContinue);
}

// Only the first is noted: a second, of the same kind or another, asks for
// the shut-down already on its way; acting on it would end the process
// before the terminal is given back. Unless the refresh the first found
// blocked is blocked still: then nothing else will end the game.
void SignalWatcher::onEnding(int number) {
    if (endingCaught == 0) {
        endingCaught = number;
        if (refreshing != 0)
            freeLineForTheEnd();
        return;
    }
    if (refreshing != 0 && blockedRefresh == refreshCount && nsSince(blockedSince) >= kBlockedNs) {
        giveBackTerminal();
        dieBy(endingCaught);
    }
}

void SignalWatcher::onStop(int) { stopCaught = 1; }

void SignalWatcher::onContinue(int) { continueCaught = 1; }

int SignalWatcher::endingSignal() { return endingCaught; }

// The ending signals are held off meanwhile, so one that arrives now is
// either first or second, never overwritten.
void SignalWatcher::noteHangUp() {
    const sigset_t ending = endingSet();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &ending, &before);
    if (endingCaught == 0)
        endingCaught = SIGHUP;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void SignalWatcher::serviceStop() {
    if (stopCaught != 0) {
        stopCaught = 0;
        suspend();
    }
    if (continueCaught != 0) {
        continueCaught = 0;
        // Stopped by a signal no process can catch: the terminal modes may
        // have been changed meanwhile.
        if (screenLive()) {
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
        GraphicsManager::getInstance().blankForLeaving();
        endwin();
        endRefresh();
        heldFd = -1;
    }
    setHandler(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    // Stopped here until continued. In an orphaned process group the kernel
    // discards the stop and the game simply goes on.
    setHandler(SIGTSTP, onStop);
    if (wasLive) {
        heldFd = fd;
        repaintAll();
    }
}

void SignalWatcher::reset() {
    endingCaught = 0;
    stopCaught = 0;
    continueCaught = 0;
    blockedRefresh = -1;
}

void SignalWatcher::endBySignal() {
    const int number = endingCaught;
    if (number == 0)
        return;
    setHandler(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
}

void SignalWatcher::holdTerminal(int fd, const termios &modes, const char *leave) {
    heldFd = -1;
    heldModes = modes;
    heldLeaveLength = strnlen(leave, sizeof heldLeave);
    memcpy(heldLeave, leave, heldLeaveLength);
    heldFd = fd;
}

void SignalWatcher::releaseTerminal() { heldFd = -1; }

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
