// Paces the frames to a reader slower than the line: after a frame the
// terminal is asked for its status, which it answers only once it has taken
// in everything sent before, and no frame goes while the answer is awaited.
#ifndef QUILLMERE_STATUSQUERY_H
#define QUILLMERE_STATUSQUERY_H

#include <cstdint>

// An answer this late is taken for none: frames go again, and the terminal
// is not asked again unless the answer still comes.
const int STATUS_ANSWER_LIMIT_MS = 2000;
// How long the leaving game waits for an answer still on its way, so that
// it does not land in the shell.
const int STATUS_LEAVE_WAIT_MS = 500;

class StatusQuery {
public:
    enum State { UNASKED, PROBING, ANSWERING, AWAITED, GIVEN_UP };

    static StatusQuery &getInstance();

    // Whether a frame may go out now. A terminal not yet asked is asked
    // first, and frames are not held until it has answered once.
    bool mayFrameGo(int outputFd);
    bool mayFrameGo(int outputFd, int64_t nowMs);
    // A frame has gone: the terminal is asked again, if it answers at all.
    void frameSent(int outputFd);
    void frameSent(int outputFd, int64_t nowMs);
    // The terminal's answer, whenever it comes.
    void answered();
    // For leaving: an answer still awaited from a terminal that answers is
    // read from the input and dropped, for a short while at most; a screen
    // opened later asks afresh.
    void settle(int inputFd);

    State getState() const;
    void reset();

    static int64_t nowMs();

private:
    StatusQuery();
    StatusQuery(const StatusQuery &) = delete;
    StatusQuery &operator=(const StatusQuery &) = delete;

    bool ask(int outputFd, int64_t nowMs);

    State state;
    int64_t askedMs;
};

#endif
