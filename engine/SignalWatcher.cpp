// Signal handlers that only set flags, and the between-frames work they ask
// for: a clean stop and resume of the screen, and ending with the signal.
#include "SignalWatcher.h"

#include <csignal>

#include <curses.h>

#include "GraphicsManager.h"

namespace {

volatile sig_atomic_t endingCaught = 0;
volatile sig_atomic_t stopCaught = 0;
volatile sig_atomic_t continueCaught = 0;

// Each of these would end the process by default, leaving the terminal raw
// and the log's buffer unwritten.
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM};

// A log or score write that fails must fail as a write, not end the game: a
// file-size limit (ulimit -f) or a pipe whose reader went away.
const int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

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

// A signal ignored by whoever started the game (nohup, a background job)
// stays ignored.
void takeOver(int number, void (*handler)(int)) {
    struct sigaction current = {};
    if (sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
        return;
    setHandler(number, handler);
}

bool screenLive() { return stdscr != nullptr && !isendwin(); }

// Whatever the terminal showed before is gone (the shell drew on it, or the
// alternate screen was left), so the next refresh redraws every cell.
void repaintAll() {
    flushinp();
    clearok(curscr, TRUE);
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
    takeOver(SIGTSTP, onStop);
    takeOver(SIGCONT, onContinue);
}

// Only the first is noted: a second, of the same kind or another, asks for
// the shut-down already on its way; acting on it would end the process
// before the terminal is given back.
void SignalWatcher::onEnding(int number) {
    if (endingCaught == 0)
        endingCaught = number;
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

void SignalWatcher::suspend() {
    const bool wasLive = screenLive();
    if (wasLive) {
        def_prog_mode();
        // The shell's screen is shown while stopped: nothing may spill into it.
        GraphicsManager::getInstance().blankForLeaving();
        endwin();
    }
    setHandler(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    // Stopped here until continued. In an orphaned process group the kernel
    // discards the stop and the game simply goes on.
    setHandler(SIGTSTP, onStop);
    if (wasLive)
        repaintAll();
}

void SignalWatcher::reset() {
    endingCaught = 0;
    stopCaught = 0;
    continueCaught = 0;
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
