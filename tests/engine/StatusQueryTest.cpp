// The slow reader's gate on pipes, on times given by the test: when the
// terminal is asked, when a frame is held, and when asking stops.
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "StatusQuery.h"

namespace {

// Two pipes stand in for the terminal: the gate writes its queries to output[1], and tests put a
// terminal's answer into input[1] for settle() to read from input[0]. Times are plain arguments,
// so no test sleeps to get past the limit.
class Gate : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe(output), 0);
        ASSERT_EQ(pipe(input), 0);
        // Without O_NONBLOCK the loop in sent() would hang on an empty pipe, because the write end
        // stays open and no end of file comes.
        fcntl(output[0], F_SETFL, O_NONBLOCK);
        fcntl(input[0], F_SETFL, O_NONBLOCK);
        gate.reset();
    }
    void TearDown() override {
        gate.reset();
        for (int fd : {output[0], output[1], input[0], input[1]})
            close(fd);
    }

    // What the game sent since the last look.
    std::string sent() {
        std::string text;
        char chunk[64];
        ssize_t got;
        while ((got = read(output[0], chunk, sizeof chunk)) > 0)
            text.append(chunk, got);
        return text;
    }

    // Asked, answered once, and asked again after a frame at atMs.
    void answeringAndAsked(int64_t atMs) {
        // The first call sends a query, answered() settles it, and frameSent() sends the next one,
        // whose wait counts from atMs. Both queries are then drained, so a test sees only what is
        // sent later.
        gate.mayFrameGo(output[1], 0);
        gate.answered();
        gate.frameSent(output[1], atMs);
        sent();
    }

    // One instance serves all tests, so SetUp and TearDown both reset it; otherwise an open query
    // would carry over.
    StatusQuery &gate = StatusQuery::getInstance();
    int output[2];
    int input[2];
};

TEST_F(Gate, ATerminalIsAskedBeforeTheFirstFrameAndNotHeldForUntilItAnswers) {
    EXPECT_TRUE(gate.mayFrameGo(output[1], 0));
    EXPECT_EQ(sent(), "\033[5n");
    // The query from mayFrameGo() is still open here, so this frame adds none.
    gate.frameSent(output[1], 1);
    EXPECT_TRUE(gate.mayFrameGo(output[1], 2)) << "held for a terminal that may never answer";
    EXPECT_EQ(sent(), "") << "asked twice before any answer";
    gate.answered();
    EXPECT_EQ(gate.getState(), StatusQuery::ANSWERING);
}

TEST_F(Gate, AfterAFrameNoOtherGoesUntilTheAnswerComes) {
    answeringAndAsked(100);
    EXPECT_FALSE(gate.mayFrameGo(output[1], 101));
    // The limit itself still holds the frame: asked at 100, it is held at 2100. The next test
    // shows release one millisecond past the limit.
    EXPECT_FALSE(gate.mayFrameGo(output[1], 100 + STATUS_ANSWER_LIMIT_MS)) << "held to the limit";
    gate.answered();
    EXPECT_TRUE(gate.mayFrameGo(output[1], 102));
    gate.frameSent(output[1], 103);
    EXPECT_EQ(sent(), "\033[5n") << "asked after each frame";
    // The first of these answers the query sent at 103; the second finds none open.
    gate.answered();
    gate.answered();
    EXPECT_EQ(gate.getState(), StatusQuery::ANSWERING) << "an answer nobody asked for changes nothing";
}

TEST_F(Gate, ATerminalSilentPastTheLimitIsAskedAgainOnlyIfItsAnswerStillComes) {
    EXPECT_EQ(STATUS_ANSWER_LIMIT_MS, 2000) << "held for about two seconds at most";
    const struct {
        const char *name;
        bool answeredOnce;
    } cases[] = {{"the first query", false}, {"a later query", true}};
    // Both cases have a query open since time 0, sent by mayFrameGo() in the first and by
    // frameSent() in the second. A first query holds no frame anyway, so there only the state
    // shows that the wait has ended.
    for (const auto &c : cases) {
        gate.reset();
        gate.mayFrameGo(output[1], 0);
        if (c.answeredOnce) {
            gate.answered();
            gate.frameSent(output[1], 0);
        }
        sent();
        EXPECT_TRUE(gate.mayFrameGo(output[1], STATUS_ANSWER_LIMIT_MS + 1)) << c.name;
        EXPECT_EQ(gate.getState(), StatusQuery::GIVEN_UP) << c.name;
        gate.frameSent(output[1], STATUS_ANSWER_LIMIT_MS + 2);
        EXPECT_TRUE(gate.mayFrameGo(output[1], 10 * STATUS_ANSWER_LIMIT_MS)) << c.name;
        EXPECT_EQ(sent(), "") << c.name << ": asked again";
        gate.answered();
        gate.frameSent(output[1], 10 * STATUS_ANSWER_LIMIT_MS + 1);
        EXPECT_EQ(sent(), "\033[5n") << c.name << ": a late answer, and not asked again";
    }
}

TEST_F(Gate, LeavingReadsAnAwaitedAnswerAndNothingAfterIt) {
    answeringAndAsked(0);
    // Six bytes: a key, the four-byte answer and a key. settle() takes five, so the x typed ahead
    // of the answer is lost and Z stays for the next reader.
    const std::string typed = "x\033[0nZ";
    ASSERT_EQ(write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    gate.settle(input[0]);
    char left[8];
    EXPECT_EQ(read(input[0], left, sizeof left), 1) << "more than the answer was read";
    EXPECT_EQ(left[0], 'Z');
    EXPECT_EQ(gate.getState(), StatusQuery::UNASKED) << "a screen opened next asks afresh";
}

// After Ctrl-Z and fg the terminal is asked afresh; a quit before that
// answer comes must not leave it to the shell.
TEST_F(Gate, LeavingSoonAfterAStopWaitsForTheFreshAnswer) {
    answeringAndAsked(0);
    // No answer is in the pipe, yet settle() must return and leave the gate ready to ask again.
    gate.settle(input[0]);
    ASSERT_TRUE(gate.mayFrameGo(output[1], 10));
    ASSERT_EQ(gate.getState(), StatusQuery::PROBING);
    const std::string typed = "\033[0nZ";
    ASSERT_EQ(write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    gate.settle(input[0]);
    char left[8];
    EXPECT_EQ(read(input[0], left, sizeof left), 1) << "the answer was left unread";
    EXPECT_EQ(left[0], 'Z');
}

// As in the test before, a first query is open, but here nothing has answered since the reset, so
// settle() leaves all four bytes in place.
TEST_F(Gate, LeavingWaitsForNoTerminalThatNeverAnswered) {
    gate.mayFrameGo(output[1], 0);
    const std::string typed = "\033[0n";
    ASSERT_EQ(write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    gate.settle(input[0]);
    char left[8];
    EXPECT_EQ(read(input[0], left, sizeof left), 4) << "the input of a terminal yet to answer was read";
}

} // namespace
