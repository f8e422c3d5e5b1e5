// The stopwatch that paces the main loop, on the system's real-time clock.
#ifndef QUILLMERE_CLOCK_H
#define QUILLMERE_CLOCK_H

#include <cstdint>
#include <ctime>

int64_t tsToUsec(timespec &ts);

class Clock {
public:
    Clock();

    int64_t delta();
    int64_t split();

private:
    timespec reading;
};

#endif
