// The status query (ESC [ 5 n) and its answer (ESC [ 0 n, read by the input
// manager). xterm, VTE, the Linux console, tmux and screen answer it; a
// terminal that does not is never held for, and soon no longer asked.
#include "StatusQuery.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <poll.h>
#include <unistd.h>

StatusQuery::StatusQuery() : state(UNASKED), askedMs(0), answeredBefore(false), answerReader(nullptr) {}

StatusQuery &StatusQuery::getInstance() {
    static StatusQuery instance;
    return instance;
}

int64_t StatusQuery::nowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool StatusQuery::mayFrameGo(int outputFd) { return mayFrameGo(outputFd, nowMs()); }

bool StatusQuery::mayFrameGo(int outputFd, int64_t now) {
    if ((state == PROBING || state == AWAITED) && now - askedMs > STATUS_ANSWER_LIMIT_MS)
        state = GIVEN_UP;
    if (state == UNASKED && ask(outputFd, now))
        state = PROBING;
    return state != AWAITED;
}

void StatusQuery::frameSent(int outputFd) { frameSent(outputFd, nowMs()); }

void StatusQuery::frameSent(int outputFd, int64_t now) {
    if (state == ANSWERING && ask(outputFd, now))
        state = AWAITED;
}

// A line that does not take the few bytes now is asked after a later frame;
// the write must never block the game.
bool StatusQuery::ask(int outputFd, int64_t now) {
    pollfd line = {outputFd, POLLOUT, 0};
    if (poll(&line, 1, 0) != 1 || (line.revents & POLLOUT) == 0)
        return false;
    ssize_t sent;
    do
        sent = write(outputFd, STATUS_QUERY, sizeof STATUS_QUERY - 1);
    while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(sizeof STATUS_QUERY - 1))
        return false;
    askedMs = now;
    return true;
}

void StatusQuery::setAnswerReader(void (*reader)()) { answerReader = reader; }

void StatusQuery::lookForAnswer() {
    if (state == AWAITED && answerReader != nullptr)
        answerReader();
}

bool StatusQuery::isQueryDue() const { return state == ANSWERING; }

void StatusQuery::queryCarried() {
    if (state != ANSWERING)
        return;
    askedMs = nowMs();
    state = AWAITED;
}

// An answer later than the limit still shows a terminal that answers, only
// a slow one (a whole repaint on a slow link takes seconds): asked again.
void StatusQuery::answered() {
    if (state == UNASKED)
        return;
    state = ANSWERING;
    answeredBefore = true;
}

// The answer may already be on its way; read now, in the game's own input
// modes, it is neither echoed nor left for the shell to read as typed. A
// terminal yet to answer its first query likely never will: not waited for,
// unless it answered before a stop, after which it is asked afresh.
void StatusQuery::settle(int inputFd) {
    const bool awaited = state == AWAITED || (state == PROBING && answeredBefore);
    state = UNASKED;
    if (!awaited)
        return;
    const int64_t until = nowMs() + STATUS_LEAVE_WAIT_MS;
    char seen[2] = {0, 0};
    for (int64_t now = nowMs(); now < until; now = nowMs()) {
        pollfd input = {inputFd, POLLIN, 0};
        if (poll(&input, 1, static_cast<int>(until - now)) != 1 || (input.revents & POLLIN) == 0)
            return;
        char byte;
        if (read(inputFd, &byte, 1) != 1)
            return;
        // The end of ESC [ 0 n (or 3 n, for a terminal that finds itself faulty).
        if (seen[0] == '[' && (seen[1] == '0' || seen[1] == '3') && byte == 'n')
            return;
        seen[0] = seen[1];
        seen[1] = byte;
    }
}

StatusQuery::State StatusQuery::getState() const { return state; }

void StatusQuery::reset() {
    state = UNASKED;
    askedMs = 0;
    answeredBefore = false;
}
