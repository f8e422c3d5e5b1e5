// The keypad reader's rules, with ncurses' own table of sequences: the first
// sequence a run of bytes completes is its key; bytes that start none give
// their first byte and are looked at again from the next one; a sequence not
// complete within the escape delay gives its first byte too.
#include "KeypadReader.h"

#include <cerrno>
#include <cstring>

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include "StatusQuery.h"

KeypadReader::KeypadReader() : bytes(), first(0), end(0), lastShort(false) {}

KeypadReader::Fill KeypadReader::fill(int fd) {
    pollfd line = {fd, POLLIN, 0};
    if (poll(&line, 1, 0) <= 0)
        return NOTHING;
    if ((line.revents & POLLIN) != 0 && readInto(fd) > 0)
        return READ;
    return (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ? GONE : NOTHING;
}

int KeypadReader::readInto(int fd) {
    if (first == end)
        first = end = 0;
    if (end == kRoom && first > 0) {
        memmove(bytes, bytes + first, static_cast<size_t>(end - first));
        end -= first;
        first = 0;
    }
    const ssize_t room = kRoom - end;
    ssize_t got;
    do
        got = read(fd, bytes + end, static_cast<size_t>(room));
    while (got < 0 && errno == EINTR);
    lastShort = got < room;
    if (got > 0)
        end += static_cast<int>(got);
    return got > 0 ? static_cast<int>(got) : 0;
}

// ncurses waits on the line, for what is left of the delay, only when the
// bytes it holds run out in the middle of a sequence. A signal (a resize)
// does not cut the wait short.
bool KeypadReader::waitForMore(int fd, int64_t deadlineMs) {
    pollfd line = {fd, POLLIN, 0};
    int ready;
    do {
        const int64_t left = deadlineMs - StatusQuery::nowMs();
        ready = poll(&line, 1, left > 0 ? static_cast<int>(left) : 0);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0 || (line.revents & POLLIN) == 0)
        return false;
    return readInto(fd) > 0;
}

bool KeypadReader::next(int fd, bool translate, int &code) {
    if (first == end)
        return false;
    if (translate) {
        const int64_t deadline = StatusQuery::nowMs() + get_escdelay();
        char sequence[kLongestKey + 1];
        for (int length = 1; length <= kLongestKey; length++) {
            if (first + length > end && !waitForMore(fd, deadline))
                break;
            // A key sequence is a C string: a NUL byte ends every match.
            const unsigned char byte = bytes[first + length - 1];
            if (byte == 0)
                break;
            sequence[length - 1] = static_cast<char>(byte);
            sequence[length] = '\0';
            // Positive: a key; 0: no key starts so; -1: a longer one might.
            const int bound = key_defined(sequence);
            if (bound > 0) {
                code = bound;
                first += length;
                return true;
            }
            if (bound == 0)
                break;
        }
    }
    code = bytes[first++];
    return true;
}

bool KeypadReader::isEmpty() const { return first == end; }

bool KeypadReader::wasShort() const { return lastShort; }

void KeypadReader::reset() {
    first = end = 0;
    lastShort = false;
}
