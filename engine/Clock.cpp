// The loop's stopwatch.
#include "Clock.h"

#include <cerrno>

int64_t tsToUsec(timespec &ts) {
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + static_cast<int64_t>(ts.tv_nsec) / 1000;
}

void sleepUsec(int64_t usec) {
    if (usec <= 0)
        return;
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const int64_t nsec = static_cast<int64_t>(deadline.tv_nsec) + (usec % 1000000) * 1000;
    deadline.tv_sec += static_cast<time_t>(usec / 1000000 + nsec / 1000000000);
    deadline.tv_nsec = static_cast<long>(nsec % 1000000000);
    // An absolute deadline, so that going back to sleep after a signal
    // sleeps only what is left.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

Clock::Clock() { clock_gettime(CLOCK_REALTIME, &reading); }

int64_t Clock::delta() { return tsToUsec(reading); }

int64_t Clock::split() {
    const int64_t before = delta();
    clock_gettime(CLOCK_REALTIME, &reading);
    return delta() - before;
}
