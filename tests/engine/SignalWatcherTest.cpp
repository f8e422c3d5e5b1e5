// The signal handlers only note what arrived; ending with the signal, and
// the signals that must not end the process early, are seen from outside,
// in a child.
#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <string>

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

// The child says so once it has gone on past the signal, so that a signal
// whose default action ended it at once cannot pass for one ended cleanly.
TEST(SignalWatcherDeathTest, EndsWithTheCaughtSignalAfterTheShutDown) {
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGRTMIN, SIGRTMAX}) {
        EXPECT_EXIT(
            {
                catchableFromStart({number});
                SignalWatcher::install();
                raise(number);
                fprintf(stderr, "noted %d\n", SignalWatcher::endingSignal());
                SignalWatcher::endBySignal();
                _exit(0);
            },
            testing::KilledBySignal(number), "noted " + std::to_string(number) + "\n")
            << "signal " << number;
    }
}

// Two at once: a paste holding ^C and ^\, or a kill on top of a typed ^C.
// Neither may cut the shut-down short, and the first decides the status.
TEST(SignalWatcherDeathTest, SecondEndingSignalOfAnyKindWaitsForTheShutDownOfTheFirst) {
    const struct {
        int first, second;
    } pairs[] = {
        {SIGINT, SIGTERM}, {SIGTERM, SIGHUP}, {SIGQUIT, SIGINT}, {SIGHUP, SIGQUIT},
        {SIGTERM, SIGINT}, {SIGINT, SIGINT},  {SIGUSR1, SIGTERM}, {SIGALRM, SIGHUP},
    };
    for (const auto &pair : pairs) {
        EXPECT_EXIT(
            {
                catchableFromStart({pair.first, pair.second});
                SignalWatcher::install();
                raise(pair.first);
                raise(pair.second);
                fprintf(stderr, "shut down after %d\n", SignalWatcher::endingSignal());
                SignalWatcher::endBySignal();
                _exit(0);
            },
            testing::KilledBySignal(pair.first), "shut down after " + std::to_string(pair.first) + "\n")
            << "signal " << pair.first << " then " << pair.second;
    }
}

TEST(SignalWatcherDeathTest, BrokenPipeAndFileSizeLimitAreIgnored) {
    for (int number : {SIGPIPE, SIGXFSZ}) {
        EXPECT_EXIT(
            {
                signal(number, SIG_DFL);
                SignalWatcher::install();
                raise(number);
                _exit(SignalWatcher::endingSignal() == 0 ? 7 : 8);
            },
            testing::ExitedWithCode(7), "")
            << "signal " << number;
    }
}

TEST(SignalWatcher, TerminalGoneEndsAsAHangUpUnlessASignalCameFirst) {
    catchableFromStart({SIGTERM});
    SignalWatcher::install();
    SignalWatcher::noteHangUp();
    EXPECT_EQ(SignalWatcher::endingSignal(), SIGHUP);
    SignalWatcher::reset();

    raise(SIGTERM);
    SignalWatcher::noteHangUp();
    EXPECT_EQ(SignalWatcher::endingSignal(), SIGTERM);
}

// Under nohup the hang-up signal itself is ignored; the lost terminal still
// ends the game with it.
TEST(SignalWatcherDeathTest, TerminalGoneWithHangUpsIgnoredStillEndsWithAHangUp) {
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_IGN);
            SignalWatcher::install();
            SignalWatcher::noteHangUp();
            SignalWatcher::endBySignal();
            _exit(0);
        },
        testing::KilledBySignal(SIGHUP), "");
}
