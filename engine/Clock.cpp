// The loop's stopwatch.
#include "Clock.h"

int64_t tsToUsec(timespec &ts) {
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + static_cast<int64_t>(ts.tv_nsec) / 1000;
}

Clock::Clock() { clock_gettime(CLOCK_REALTIME, &reading); }

int64_t Clock::delta() { return tsToUsec(reading); }

int64_t Clock::split() {
    const int64_t before = delta();
    clock_gettime(CLOCK_REALTIME, &reading);
    return delta() - before;
}
