// The loop's stopwatch: microsecond arithmetic exactly, real timing only
// within loose bounds; the sleep that signals cannot cut short.
#include <cstdint>
#include <ctime>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Clock.h"
#include "SignalBarrage.h"

namespace {

int64_t nowUsec() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return tsToUsec(ts);
}

} // namespace

TEST(Clock, TsToUsecTruncatesNanoseconds) {
    struct Case {
        int64_t sec;
        long nsec;
        int64_t usec;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, 999, 0},
        {0, 1000, 1},
        {0, 999999999, 999999},
        {1, 0, 1000000},
        {2, 2500000, 2002500},
        // Past 2^32 microseconds the sum must not wrap.
        {1700000000, 123456789, 1700000000123456},
    };
    for (const Case &c : cases) {
        timespec ts;
        ts.tv_sec = static_cast<time_t>(c.sec);
        ts.tv_nsec = c.nsec;
        EXPECT_EQ(c.usec, tsToUsec(ts)) << c.sec << " s " << c.nsec << " ns";
    }
}

TEST(Clock, DeltaIsTheReadingTakenAtConstruction) {
    const int64_t before = nowUsec();
    Clock clock;
    const int64_t after = nowUsec();
    EXPECT_LE(before, clock.delta());
    EXPECT_GE(after, clock.delta());
}

TEST(Clock, SplitReturnsTheTimeSinceThePreviousReadingAndReplacesIt) {
    Clock clock;
    const int64_t first = clock.split();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1000000);

    const int64_t reading = clock.delta();
    usleep(2500);
    const int64_t split = clock.split();
    EXPECT_EQ(clock.delta() - reading, split);
    EXPECT_GE(split, 2500);
    EXPECT_LT(split, 1000000);
}

// Only "not before the deadline" is asserted: a loaded machine may make any
// sleep longer, none may make this one shorter.
TEST(Clock, SleepLastsItsWholeTimeHoweverOftenSignalsInterruptIt) {
    SignalBarrage barrage;
    for (int64_t usec : {1, 999, 20000, 1000000 + 250}) {
        timespec start, end;
        clock_gettime(CLOCK_MONOTONIC, &start);
        sleepUsec(usec);
        clock_gettime(CLOCK_MONOTONIC, &end);
        EXPECT_GE(tsToUsec(end) - tsToUsec(start), usec) << "sleep of " << usec << " us";
    }
    EXPECT_GT(SignalBarrage::caught(), 0) << "the signals reached the process";
}
