// The process's signals. Handlers only note what arrived; the main loop acts
// on it between frames, where ncurses and the log may safely be used. Only a
// crash, or an end that a blocked write would hold up, gives the terminal
// back from inside a handler.
#ifndef QUILLMERE_SIGNALWATCHER_H
#define QUILLMERE_SIGNALWATCHER_H

struct termios;

class SignalWatcher {
public:
    // Takes over every signal whose default would end the game with the
    // terminal raw: interrupt, termination, hang-up, quit, the user, alarm,
    // profiling, power, stack-fault, CPU-limit and real-time signals (the two
    // the threads library keeps for itself included) end it cleanly; a broken pipe, an exceeded file size and I/O-possible are
    // ignored; stop and continue leave and repaint the screen; a crash gives
    // the terminal back and dies as it would have. Must run before the
    // screen opens: ncurses installs its own handlers only where the
    // disposition is still the default.
    static void install();

    // The terminating signal caught first, 0 while none has arrived. Any
    // later one, of whatever kind, asks for the same shut-down and changes
    // nothing.
    static int endingSignal();

    // The terminal has gone without a hang-up signal (hang-ups ignored):
    // ends the game as a hang-up would, unless a signal came first.
    static void noteHangUp();

    // Carries out a pending stop (leaving the screen, stopping, repainting
    // the whole screen on resume) and the repaint a continue asks for; a
    // game continued in the background first waits for the foreground.
    // Does nothing once an ending signal has come.
    static void serviceStop();

    // Whether the game's process group holds the terminal the screen is
    // on: true too where there is no job control.
    static bool ownsTerminal();
    // For a shut-down in the background: the leave string alone, which no
    // stop for terminal output can hold up. The modes are the foreground
    // job's by now.
    static void leaveFromBackground();

    // Ends the process with the caught terminating signal, default action,
    // so the parent sees 128 + n; returns when none was caught.
    static void endBySignal();

    // Forgets every signal caught so far; the handlers stay installed.
    static void reset();

    // The terminal the screen holds, for a handler to give back: its output
    // descriptor, its modes from before the screen opened, and the bytes
    // that leave the screen (attributes, cursor, keypad, mouse, alternate
    // screen). Copied; a leave string too long to keep is cut. blank, if
    // any, readies the screen to be left for a stop; never called from a
    // handler.
    static void holdTerminal(int fd, const termios &modes, const char *leave, int (*blank)());
    static void releaseTerminal();

    // Around each refresh, and each leaving of the screen. An ending signal
    // during one (or caught before it) discards the output still queued and
    // restarts a stopped line, so a write that blocked completes and the
    // shut-down follows; if the same refresh still has not returned a
    // second later, the terminal is given back from the handler and the
    // process ends with that signal.
    static void beginRefresh();
    static void endRefresh();

private:
    static void suspend();
    static bool awaitForeground();
};

#endif
