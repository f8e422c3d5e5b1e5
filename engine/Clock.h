// The stopwatch that paces the main loop, on the system's real-time clock.
#ifndef QUILLMERE_CLOCK_H
#define QUILLMERE_CLOCK_H

#include <cstdint>
#include <ctime>

int64_t tsToUsec(timespec &ts);

// Sleeps usec microseconds in all: a signal that interrupts the sleep does
// not end it. Counted on the monotonic clock, so a step of the real-time
// clock neither cuts it short nor stretches it.
void sleepUsec(int64_t usec);

class Clock {
public:
    Clock();

    int64_t delta();
    int64_t split();

private:
    timespec reading;
};

#endif
