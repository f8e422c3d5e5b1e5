// The process's signals. Handlers only note what arrived; the main loop acts
// on it between frames, where ncurses and the log may safely be used.
#ifndef QUILLMERE_SIGNALWATCHER_H
#define QUILLMERE_SIGNALWATCHER_H

class SignalWatcher {
public:
    // Takes over every signal whose default would end the game with the
    // terminal raw: interrupt, termination, hang-up, quit, the user, alarm
    // and real-time signals end it cleanly, a broken pipe and an exceeded
    // file size are ignored (the write fails instead); stop and continue
    // leave and repaint the screen. Must run before the screen opens:
    // ncurses installs its own handlers only where the disposition is
    // still the default.
    static void install();

    // The terminating signal caught first, 0 while none has arrived. Any
    // later one, of whatever kind, asks for the same shut-down and changes
    // nothing.
    static int endingSignal();

    // The terminal has gone without a hang-up signal (hang-ups ignored):
    // ends the game as a hang-up would, unless a signal came first.
    static void noteHangUp();

    // Carries out a pending stop (leaving the screen, stopping, repainting
    // the whole screen on resume) and the repaint a continue asks for.
    static void serviceStop();

    // Ends the process with the caught terminating signal, default action,
    // so the parent sees 128 + n; returns when none was caught.
    static void endBySignal();

    // Forgets every signal caught so far; the handlers stay installed.
    static void reset();

private:
    static void onEnding(int signal);
    static void onStop(int signal);
    static void onContinue(int signal);
    static void suspend();
};

#endif
