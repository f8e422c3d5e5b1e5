// A piece of a test run in a forked process of its own: for limits and
// signal dispositions the test must not leave behind, for exits, and for
// calls that would hang the test binary if a fault made them block.
#ifndef QUILLMERE_CHILDPROCESS_H
#define QUILLMERE_CHILDPROCESS_H

#include <functional>

// The child's exit status (body's result), or -1 when it did not exit by
// itself: killed by a signal, or still running after patienceSeconds, which
// only a hang takes; it is killed then.
int runInChild(const std::function<int()> &body, int patienceSeconds = 20);

// The same, for a child that may end by a signal: its whole wait status,
// or -1 after a hang.
int waitStatusInChild(const std::function<int()> &body, int patienceSeconds = 20);

// Ends a forked child without the parent's exit handlers, as _exit does;
// a coverage build's child writes its counts first.
[[noreturn]] void leaveChild(int status);

// For a child's body: its stderr into stderrFile, SIGXFSZ ignored as the
// game has it, and no file written past `bytes`. 0, or 10 or 11 for the
// step that failed.
int limitFileSize(long long bytes, const char *stderrFile);
// Lifts that limit again, for the child to write what it found.
void liftFileSizeLimit();

#endif
