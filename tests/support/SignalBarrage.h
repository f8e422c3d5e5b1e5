// A stream of harmless signals at the thread that made it, every 100
// microseconds from a timer, for showing that a sleep or a frame holds its
// length.
#ifndef QUILLMERE_SIGNALBARRAGE_H
#define QUILLMERE_SIGNALBARRAGE_H

#include <csignal>
#include <ctime>

class SignalBarrage {
public:
    // Starts the timer; its signal (SIGURG, which the engine leaves alone)
    // is caught without restarting what it interrupts.
    SignalBarrage();
    // Stops it and puts the signal's disposition back.
    ~SignalBarrage();

    // How many have been caught so far.
    static int caught();

private:
    static void onSignal(int);

    timer_t timer;
    bool running;
    struct sigaction before;
};

#endif
