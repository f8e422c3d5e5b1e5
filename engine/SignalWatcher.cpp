// Signal handlers that only set flags, and the between-frames work they ask
// for: a clean stop and resume of the screen, and ending with the signal.
#include "SignalWatcher.h"

#include <cerrno>
#include <csignal>

#include <curses.h>

namespace {

volatile sig_atomic_t endingCaught = 0;
volatile sig_atomic_t stopCaught = 0;
volatile sig_atomic_t continueCaught = 0;

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void setHandler(int number, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted terminal writes resume; the frame's sleep still wakes at once.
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
    takeOver(SIGTSTP, onStop);
    takeOver(SIGCONT, onContinue);
}

void SignalWatcher::onEnding(int number) {
    const int saved = errno;
    if (endingCaught != 0) {
        // A second request while shutting down ends the process at once: the
        // signal is blocked inside its handler and strikes when it returns.
        setHandler(number, SIG_DFL);
        raise(number);
    } else {
        endingCaught = number;
    }
    errno = saved;
}

void SignalWatcher::onStop(int) { stopCaught = 1; }

void SignalWatcher::onContinue(int) { continueCaught = 1; }

int SignalWatcher::endingSignal() { return endingCaught; }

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
