// Paces the frames to a reader slower than the line: after a frame the
// terminal is asked for its status, which it answers only once it has taken
// in everything sent before, and no frame goes while the answer is awaited.
#ifndef QUILLMERE_STATUSQUERY_H
#define QUILLMERE_STATUSQUERY_H

#include <cstdint>

// An answer this late is taken for none: frames go again, and the terminal
// is not asked again unless the answer still comes.
const int STATUS_ANSWER_LIMIT_MS = 2000;
// Its bytes; they neither move the cursor nor change what is shown.
const char STATUS_QUERY[] = "\033[5n";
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
    // For a frame that carries the query in its own write: whether it
    // should, and that it did.
    bool isQueryDue() const;
    void queryCarried();
    // What reads the input so far, looked at before a frame is held for an
    // answer that may already be there; none when nothing reads it.
    void setAnswerReader(void (*reader)());
    // Before a frame: an answer already on the line is taken in, so that a
    // terminal that keeps up is never held for a whole frame.
    void lookForAnswer();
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
    // Kept across a stop: asked afresh after it, a terminal that answered
    // before will answer again.
    bool answeredBefore;
    void (*answerReader)();
};

#endif
