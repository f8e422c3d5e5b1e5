// The signal handlers only note what arrived; ending with the signal and the
// second interrupt that ends at once are seen from outside, in a child.
#include <csignal>
#include <initializer_list>

#include <unistd.h>

#include <gtest/gtest.h>

#include "SignalWatcher.h"

// A shell starts background jobs with SIGINT and SIGQUIT ignored, and the
// watcher rightly leaves an ignored signal alone; the tests that send one
// must start from the default, wherever the binary was started from.
static void catchableFromStart(std::initializer_list<int> numbers) {
    for (int number : numbers)
        signal(number, SIG_DFL);
}

TEST(SignalWatcher, EndingSignalIsNotedAndTheProcessGoesOn) {
    catchableFromStart({SIGTERM});
    SignalWatcher::install();
    raise(SIGTERM);
    EXPECT_EQ(SignalWatcher::endingSignal(), SIGTERM);
}

TEST(SignalWatcher, NothingCaughtLeavesNothingToEndWith) {
    SignalWatcher::install();
    EXPECT_EQ(SignalWatcher::endingSignal(), 0);
    // Returning at all is the point: there is nothing to end with.
    SignalWatcher::endBySignal();
    EXPECT_EQ(SignalWatcher::endingSignal(), 0);
}

TEST(SignalWatcher, SignalIgnoredAtStartStaysIgnored) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before = {};
    sigaction(SIGHUP, &ignore, &before);
    SignalWatcher::install();
    raise(SIGHUP);
    EXPECT_EQ(SignalWatcher::endingSignal(), 0);
    // The later tests, and their children, want the hang-up caught again.
    sigaction(SIGHUP, &before, nullptr);
}

TEST(SignalWatcherDeathTest, EndsWithTheCaughtSignalAfterTheShutDown) {
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(
            {
                catchableFromStart({number});
                SignalWatcher::install();
                raise(number);
                SignalWatcher::endBySignal();
                _exit(0);
            },
            testing::KilledBySignal(number), "")
            << "signal " << number;
    }
}

TEST(SignalWatcherDeathTest, SecondEndingSignalEndsAtOnce) {
    EXPECT_EXIT(
        {
            catchableFromStart({SIGINT});
            SignalWatcher::install();
            raise(SIGINT);
            raise(SIGINT);
            _exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
    EXPECT_EXIT(
        {
            catchableFromStart({SIGINT, SIGTERM});
            SignalWatcher::install();
            raise(SIGINT);
            raise(SIGTERM);
            _exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
}
