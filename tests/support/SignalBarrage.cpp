// The timer and the counting handler behind SignalBarrage.
#include "SignalBarrage.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace {
volatile sig_atomic_t caughtCount = 0;
}

void SignalBarrage::onSignal(int) { caughtCount = caughtCount + 1; }

int SignalBarrage::caught() { return caughtCount; }

SignalBarrage::SignalBarrage() : timer(), running(false), before() {
    caughtCount = 0;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGURG, &action, &before);
    sigevent event = {};
    // At this thread, the one that sleeps, not at whichever thread of the
    // process (a terminal's drain) the kernel would pick.
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGURG;
    event._sigev_un._tid = gettid();
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
        ADD_FAILURE() << "could not create the signal timer";
        return;
    }
    running = true;
    const itimerspec every = {{0, 100000}, {0, 100000}};
    if (timer_settime(timer, 0, &every, nullptr) != 0)
        ADD_FAILURE() << "could not start the signal timer";
}

SignalBarrage::~SignalBarrage() {
    if (running)
        timer_delete(timer);
    sigaction(SIGURG, &before, nullptr);
}
