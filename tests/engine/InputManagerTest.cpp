// Keys and clicks on a real pseudo-terminal reaching a registered object:
// key codes, one input per call, click classification and its log records,
// the input modes that start-up sets, and a terminal that goes away.
#include <algorithm>
#include <string>
#include <vector>

#include <csignal>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include "Clock.h"
#include "Event.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "LogRecords.h"
#include "Object.h"
#include "SignalWatcher.h"
#include "StatusQuery.h"
#include "TestTerminal.h"

namespace {

// One delivered event flattened into plain values, so a test can compare it after the event itself
// is gone. Which fields count depends on type: key for a keyboard event, action, x and y for a
// mouse event.
struct Received {
    std::string type;
    int key;
    MouseActionList action;
    int x, y;
};

class Listener : public Object {
public:
    explicit Listener(bool mouseToo = true) {
        registerInterest(KEYBOARD_EVENT);
        if (mouseToo)
            registerInterest(MOUSE_EVENT);
    }

    int eventHandler(Event *event) override {
        Received r{event->getType(), -1, LEFT_CLICK, -1, -1};
        if (r.type == KEYBOARD_EVENT)
            r.key = static_cast<EventKeyboard *>(event)->getKey();
        if (r.type == MOUSE_EVENT) {
            const EventMouse *mouse = static_cast<EventMouse *>(event);
            r.action = mouse->getMouseAction();
            r.x = mouse->getMouseX();
            r.y = mouse->getMouseY();
        }
        received.push_back(r);
        return 1;
    }

    std::vector<Received> received;
};

// The log's messages, without the "Message: " prefix and the time stamp.
std::vector<std::string> messages(const std::string &log) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < log.size()) {
        // Records end in "\r\n". A last line without it is taken up to the end of the log, and at
        // then becomes log.size(), which ends the loop.
        const size_t end = log.find("\r\n", at);
        std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? log.size() : end + 2;
        // Searched from the back, so a message that itself contains "LOG_TIME:" is cut only at the
        // real stamp.
        const size_t stamp = line.rfind("LOG_TIME:");
        // rfind with position 0 is a starts-with test. For "Message: abcLOG_TIME:..." the stamp is
        // at 12, and substr(9, 3) gives "abc". A line lacking either part is kept whole, so that
        // an unexpected one shows up in a comparison instead of vanishing.
        if (line.rfind("Message: ", 0) == 0 && stamp != std::string::npos)
            line = line.substr(9, stamp - 9);
        out.push_back(line);
    }
    return out;
}

class InputScreen : public ::testing::Test {
protected:
    InputScreen() : term(80, 24) { LogManager::getInstance().startUp(true); }
    void SetUp() override { ASSERT_TRUE(term.startScreen()); }
    void TearDown() override {
        input.reset();
        GraphicsManager::getInstance().shutDown();
        LogManager::getInstance().shutDown();
    }

    // What the log gained since the last call.
    std::vector<std::string> newMessages() {
        const std::string log = dir.readLog();
        // substr throws when its start lies beyond the end, so the start is capped in case the log
        // is now shorter than at the last call.
        const std::string added = log.substr(std::min(logSeen, log.size()));
        logSeen = log.size();
        return messages(added);
    }

    // Calls getInput until something arrives, as frames would, for at most two seconds.
    bool pollUntilDelivered(Listener &listener) {
        // Typed bytes reach the program through the pseudo-terminal a little later, and getInput
        // does not wait for them, so one call could come too early. The listener must be empty on
        // entry, or this returns true without reading anything.
        Clock clock;
        int64_t waited = 0;
        while (listener.received.empty() && waited < 2000000) {
            input.getInput();
            if (listener.received.empty())
                usleep(1000);
            // Adds up the splits in microseconds, so the limit of 2000000 is the two seconds.
            waited += clock.split();
        }
        return !listener.received.empty();
    }

    // Frames (calls of getInput) until key arrives, at most most of them.
    int framesUntilKey(Listener &listener, int key, int most) {
        for (int frame = 1; frame <= most; frame++) {
            input.getInput();
            if (!listener.received.empty() && listener.received.back().key == key)
                return frame;
        }
        return most + 1;
    }

    // Calls getInput as frames would until the log holds count records of message.
    bool framesUntilLogged(const std::string &message, int count) {
        Clock clock;
        for (int64_t waited = 0; waited < 2000000; waited += clock.split()) {
            input.getInput();
            if (countMessage(logMessages(dir.readLog()), message) >= count)
                return true;
            usleep(1000);
        }
        return false;
    }

    // Waits until the terminal holds bytes typed bytes for the game to read.
    bool waitPending(int bytes) {
        for (int i = 0; i < 2000 && term.pendingInput() < bytes; i++)
            usleep(1000);
        return term.pendingInput() == bytes;
    }

    // Declared first, so it is built before the terminal and before the constructor body starts
    // the log, and destroyed last.
    TempWorkDir dir;
    TestTerminal term;
    InputManager &input = InputManager::getInstance();
    size_t logSeen = 0;
};

TEST_F(InputScreen, KeysArriveWithTheirCodesUntranslatedAndUnlogged) {
    Listener listener;
    const struct {
        int pushed;
        int key;
    } cases[] = {
        {KEY_UP, 259}, {KEY_DOWN, 258}, {KEY_LEFT, 260}, {KEY_RIGHT, 261}, {'w', 119}, {'q', 113}, {'p', 112},
    };
    newMessages();
    for (const auto &c : cases) {
        listener.received.clear();
        ASSERT_EQ(ungetch(c.pushed), OK) << "key " << c.key;
        input.getInput();
        ASSERT_EQ(listener.received.size(), 1u) << "key " << c.key;
        EXPECT_EQ(listener.received[0].type, KEYBOARD_EVENT) << "key " << c.key;
        EXPECT_EQ(listener.received[0].key, c.key);
    }
    EXPECT_TRUE(newMessages().empty()) << "keys are not logged";
}

// Typed bytes go through the terminal modes: no line buffering, Return kept
// as carriage return, escape sequences turned into key codes, no echo.
TEST_F(InputScreen, TypedBytesArriveAsKeyCodes) {
    Listener listener;
    // Return must stay 13 and not become the newline 10. A lone Escape is the start of every arrow
    // sequence too, so ncurses hands it over only once the escape delay has passed with no further
    // byte.
    const struct {
        const char *name;
        std::string bytes;
        int key;
    } cases[] = {
        {"letter w", "w", 119},
        {"Return", "\r", 13},
        {"up arrow", "\033OA", 259},
        {"left arrow", "\033OD", 260},
        {"lone Escape", "\033", 27},
    };
    for (const auto &c : cases) {
        listener.received.clear();
        term.type(c.bytes);
        ASSERT_TRUE(pollUntilDelivered(listener)) << c.name << " never arrived";
        ASSERT_EQ(listener.received.size(), 1u) << c.name;
        // An arrow sequence that was not recognised would show here as 27, its first byte.
        EXPECT_EQ(listener.received[0].key, c.key) << c.name;
    }
    // With echo on, ncurses would write the typed letter into the window at its cursor, beginning
    // with this cell.
    EXPECT_EQ(static_cast<char>(mvwinch(stdscr, 0, 0) & A_CHARTEXT), ' ') << "typed keys are not echoed";
}

TEST_F(InputScreen, TwoKeysTypedTogetherArriveInConsecutiveCallsInOrder) {
    Listener listener;
    term.type("ab");
    ASSERT_TRUE(pollUntilDelivered(listener));
    ASSERT_EQ(listener.received.size(), 1u) << "one input per call";
    EXPECT_EQ(listener.received[0].key, 'a');
    // No polling is needed: "b" was written together with "a", so it is already there. The call
    // after this one shows that neither key is delivered twice.
    input.getInput();
    ASSERT_EQ(listener.received.size(), 2u) << "the second key waits for the next call";
    EXPECT_EQ(listener.received[1].key, 'b');
    input.getInput();
    EXPECT_EQ(listener.received.size(), 2u);
}

// Whatever the terminal holds when a frame begins is read in that frame: a
// kept key typed last, after as much as the line can hold, waits only behind
// the backlog's few inputs.
TEST_F(InputScreen, AKeptKeyAtTheEndOfAFullLineActsWithinTwoFrames) {
    Listener listener;
    ASSERT_EQ(input.keepKey('q'), 0);
    // The line discipline holds 4095 bytes at most.
    term.type(std::string(4094, 'a') + "q");
    ASSERT_TRUE(waitPending(4095)) << term.pendingInput() << " bytes pending";
    EXPECT_LE(framesUntilKey(listener, 'q', 20), 3);
}

// The game reads no clicks, so a click must never hold up the keys around
// it, and a key right after a click must not cost the click.
TEST_F(InputScreen, KeysAmidClicksArriveAtOnceAndTheClicksAreStillLogged) {
    Listener keyboardOnly(false);
    ASSERT_EQ(input.keepKey('q'), 0);
    newMessages();
    const std::string click = "\033[<0;10;6M\033[<0;10;6m";
    term.type(click + "q");
    ASSERT_TRUE(waitPending(static_cast<int>(click.size()) + 1));
    EXPECT_EQ(framesUntilKey(keyboardOnly, 'q', 10), 1) << "q behind a click";
    ASSERT_TRUE(framesUntilLogged("Left clicked......", 1)) << "the click was lost";
    EXPECT_EQ(1, countMessage(logMessages(dir.readLog()), "MouseX = 9, MouseY = 5, "));
}

// A report cut off before its end is dropped once the escape delay has
// passed; the key typed after it counts. The typing comes from a thread, as
// a terminal's would, so that a reader stuck in the report is seen.
TEST_F(InputScreen, AReportCutOffBeforeItsEndDoesNotSwallowTheNextKey) {
    const char *cut[] = {"\033[<", "\033[<0;", "\033[<0;10;10", "\033[M", "\033[M !"};
    for (const char *report : cut) {
        input.reset();
        Listener listener;
        term.type(report);
        std::thread typist([this] {
            usleep(4 * INPUT_ESCAPE_DELAY_MS * 1000);
            term.type("q");
            // Unsticks a reader that took the q into the report.
            usleep(300000);
            term.type("MMMM");
        });
        const bool delivered = pollUntilDelivered(listener);
        typist.join();
        ASSERT_TRUE(delivered) << "nothing after " << report + 1;
        EXPECT_EQ(listener.received[0].type, KEYBOARD_EVENT) << report + 1;
        EXPECT_EQ(listener.received[0].key, 'q') << "after " << report + 1;
        for (int frame = 0; frame < 5; frame++)
            input.getInput();
    }
}

// The terminal's answer to a status query is never a key; the keys around
// it are, and the answer lets the next frame go.
TEST_F(InputScreen, TheStatusAnswerIsSwallowedAndTheKeysAroundItKept) {
    Listener listener;
    StatusQuery::getInstance().reset();
    StatusQuery::getInstance().mayFrameGo(term.outputFd());
    ASSERT_EQ(StatusQuery::getInstance().getState(), StatusQuery::PROBING);
    const std::string typed = "a\033[0nb";
    term.type(typed);
    ASSERT_TRUE(waitPending(static_cast<int>(typed.size())));
    std::vector<int> keys;
    for (int frame = 0; frame < 4; frame++) {
        input.getInput();
        if (!listener.received.empty() && (keys.empty() || keys.size() < listener.received.size()))
            keys.push_back(listener.received.back().key);
    }
    EXPECT_EQ(keys, (std::vector<int>{'a', 'b'}));
    EXPECT_EQ(StatusQuery::getInstance().getState(), StatusQuery::ANSWERING);
    StatusQuery::getInstance().reset();
}

// The answer comes in long before the next frame, but the frame's input is
// read only after its swap: looked for first, it holds no frame, and a key
// read with it still comes in its own frame.
TEST_F(InputScreen, AnAnswerAlreadyOnTheLineHoldsNoFrameAndKeepsTheKeysWithIt) {
    Listener listener;
    StatusQuery &gate = StatusQuery::getInstance();
    gate.reset();
    gate.mayFrameGo(term.outputFd());
    gate.answered();
    gate.frameSent(term.outputFd());
    ASSERT_EQ(gate.getState(), StatusQuery::AWAITED);
    const std::string typed = "\033[0nk";
    term.type(typed);
    ASSERT_TRUE(waitPending(static_cast<int>(typed.size())));
    gate.lookForAnswer();
    EXPECT_TRUE(gate.mayFrameGo(term.outputFd())) << "the frame after an answered one was held";
    EXPECT_TRUE(listener.received.empty()) << "the look delivered a key";
    input.getInput();
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(listener.received[0].key, 'k');
    gate.reset();
}

// A shut-down forgets what was half read: a report begun, a click held for
// a second one, the backlog; the screen started next reads afresh.
TEST_F(InputScreen, AShutDownLeavesNoHalfReportHeldClickOrQueuedKey) {
    Listener listener;
    const std::string typed = "xy\033[<0;5;5M\033[<0;5;5m\033[<0;1";
    term.type(typed);
    ASSERT_TRUE(waitPending(static_cast<int>(typed.size())));
    input.getInput();
    listener.received.clear();
    newMessages();
    input.shutDown();
    ASSERT_EQ(input.startUp(), 0);
    term.type(";1M");
    ASSERT_TRUE(pollUntilDelivered(listener));
    EXPECT_EQ(listener.received[0].key, ';') << "the report begun before went on";
    // Past the time in which the click held before would be due.
    const int64_t until = StatusQuery::nowMs() + 2 * MOUSE_CLICK_INTERVAL_MS;
    while (StatusQuery::nowMs() < until) {
        input.getInput();
        usleep(1000);
    }
    EXPECT_TRUE(newMessages().empty()) << "a click from before was delivered";
}

TEST_F(InputScreen, KeptKeysFillTheirRoomExactly) {
    for (int key = 0; key < KEPT_KEY_CAPACITY; key++)
        ASSERT_EQ(input.keepKey('a' + key), 0) << "key " << key;
    EXPECT_EQ(input.keepKey('a'), 0) << "a key kept already";
    EXPECT_EQ(input.keepKey('z'), -1) << "one more than the room";
    EXPECT_EQ(KEPT_KEY_CAPACITY, 8);
    input.reset();
    EXPECT_EQ(input.keepKey('z'), 0) << "the reset kept the keys";
}

// Keys that come faster than the frames never build a backlog of more than a
// few: the oldest go, but never a kept key while another could, and a resize
// is no key at all. Pushed back to front, so that they are read in order.
TEST_F(InputScreen, TheBacklogHoldsTheNewestFewInputsAndEveryKeptKey) {
    // The limit is three. In the flood of eight, a to e go and f, g, h stay. With "p" kept, "a b p
    // c d e f g" leaves p and the two newest others. In "p q p q x" four kept keys already exceed
    // three, so the first p goes, and then x goes because only kept keys remain beside it.
    const struct {
        const char *name;
        std::vector<int> pending;
        std::vector<int> kept;
        std::vector<int> delivered;
    } cases[] = {
        {"three keys in a frame", {'a', 'b', 'c'}, {}, {'a', 'b', 'c'}},
        {"a flood", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, {}, {'f', 'g', 'h'}},
        {"a kept key before a flood", {'q', 'a', 'b', 'c', 'd', 'e', 'f'}, {'q'}, {'q', 'e', 'f'}},
        {"a kept key amid a flood", {'a', 'b', 'p', 'c', 'd', 'e', 'f', 'g'}, {'p'}, {'p', 'f', 'g'}},
        {"kept keys only: the oldest goes, an ordinary key after them too",
         {'p', 'q', 'p', 'q', 'x'}, {'p', 'q'}, {'q', 'p', 'q'}},
        {"resizes", {KEY_RESIZE, 'a', KEY_RESIZE, KEY_RESIZE, 'b'}, {}, {'a', 'b'}},
    };
    for (const auto &c : cases) {
        // Drops the keys kept for the case before; otherwise "q" would still be protected in a
        // case that expects it to be ordinary.
        input.reset();
        Listener listener;
        for (int key : c.kept)
            ASSERT_EQ(input.keepKey(key), 0) << c.name;
        for (auto key = c.pending.rbegin(); key != c.pending.rend(); ++key)
            ASSERT_EQ(ungetch(*key), OK) << c.name;
        std::vector<int> delivered;
        // Two calls more than there are keys, ten for the flood of eight, so an input held beyond
        // the expected ones would still come out and fail the comparison.
        for (int frame = 0; frame < static_cast<int>(c.pending.size()) + 2; frame++) {
            const size_t before = listener.received.size();
            input.getInput();
            ASSERT_LE(listener.received.size(), before + 1) << c.name << ": more than one input in a frame";
            if (listener.received.size() > before)
                delivered.push_back(listener.received.back().key);
        }
        EXPECT_EQ(delivered, c.delivered) << c.name;
    }
    // The input manager is shared by the whole process, so the kept keys must not reach the next
    // test.
    input.reset();
}

TEST_F(InputScreen, NoPendingInputDeliversAndLogsNothing) {
    Listener listener;
    newMessages();
    for (int frame = 0; frame < 5; frame++)
        input.getInput();
    EXPECT_TRUE(listener.received.empty());
    EXPECT_TRUE(newMessages().empty());
    // A read without delay reports an error when no key is waiting, and a vanished terminal also
    // gives no key, so the manager has to tell the two apart.
    EXPECT_EQ(SignalWatcher::endingSignal(), 0) << "no key is not a lost terminal";
}

TEST_F(InputScreen, ClicksAreClassifiedByTheFirstMatchingStateAndLogged) {
    Listener listener;
    const struct {
        const char *name;
        mmask_t state;
        MouseActionList action;
        const char *record;
    } cases[] = {
        {"left click", BUTTON1_CLICKED, LEFT_CLICK, "Left clicked......"},
        {"right click", BUTTON3_CLICKED, RIGHT_CLICK, "Right clicked......"},
        {"left double click", BUTTON1_DOUBLE_CLICKED, LEFT_DOUBLE_CLICK, "Left double clicked......"},
        {"right double click", BUTTON3_DOUBLE_CLICKED, RIGHT_DOUBLE_CLICK, "Right double clicked......"},
        {"left and right click", BUTTON1_CLICKED | BUTTON3_CLICKED, LEFT_CLICK, "Left clicked......"},
        {"right click and left double", BUTTON3_CLICKED | BUTTON1_DOUBLE_CLICKED, RIGHT_CLICK, "Right clicked......"},
        {"both double clicks", BUTTON1_DOUBLE_CLICKED | BUTTON3_DOUBLE_CLICKED, LEFT_DOUBLE_CLICK,
         "Left double clicked......"},
    };
    newMessages();
    int row = 0;
    for (const auto &c : cases) {
        listener.received.clear();
        MEVENT report = {};
        report.x = 10 + row;
        report.y = 5 + row;
        report.bstate = c.state;
        ASSERT_EQ(ungetmouse(&report), OK) << c.name;
        input.getInput();
        ASSERT_EQ(listener.received.size(), 1u) << c.name;
        EXPECT_EQ(listener.received[0].type, MOUSE_EVENT) << c.name;
        EXPECT_EQ(listener.received[0].action, c.action) << c.name;
        EXPECT_EQ(listener.received[0].x, 10 + row) << c.name;
        EXPECT_EQ(listener.received[0].y, 5 + row) << c.name;
        const std::string where = "MouseX = " + std::to_string(10 + row) + ", MouseY = " + std::to_string(5 + row) + ", ";
        EXPECT_EQ(newMessages(), (std::vector<std::string>{c.record, where})) << c.name;
        row++;
    }
}

TEST_F(InputScreen, ReportsWithoutAClickDeliverAndLogNothing) {
    Listener listener;
    const struct {
        const char *name;
        mmask_t state;
    } cases[] = {
        {"left press", BUTTON1_PRESSED},
        {"left release", BUTTON1_RELEASED},
        {"right press", BUTTON3_PRESSED},
    };
    newMessages();
    for (const auto &c : cases) {
        MEVENT report = {};
        report.x = 10;
        report.y = 5;
        report.bstate = c.state;
        ASSERT_EQ(ungetmouse(&report), OK) << c.name;
        input.getInput();
        // The listener is not cleared between cases, so it must stay empty through all of them.
        EXPECT_TRUE(listener.received.empty()) << c.name;
        EXPECT_TRUE(newMessages().empty()) << c.name;
    }
}

TEST_F(InputScreen, UnreadableMouseReportArrivesAsKey409) {
    Listener listener;
    newMessages();
    ASSERT_EQ(ungetch(KEY_MOUSE), OK);
    input.getInput();
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(listener.received[0].type, KEYBOARD_EVENT);
    EXPECT_EQ(listener.received[0].key, 409);
    EXPECT_TRUE(newMessages().empty());
}

TEST_F(InputScreen, ClickWithNoMouseListenerIsStillLogged) {
    Listener keyboardOnly(false);
    newMessages();
    MEVENT report = {};
    report.x = 3;
    report.y = 4;
    report.bstate = BUTTON3_CLICKED;
    ASSERT_EQ(ungetmouse(&report), OK);
    input.getInput();
    EXPECT_TRUE(keyboardOnly.received.empty());
    // The record is written whether or not an object listens, since the log tells what the
    // terminal sent and not who received it.
    EXPECT_EQ(newMessages(), (std::vector<std::string>{"Right clicked......", "MouseX = 3, MouseY = 4, "}));
}

TEST_F(InputScreen, StartUpSetsUnbufferedKeypadNoDelayShortEscapeAndTheClickMask) {
    EXPECT_TRUE(is_keypad(stdscr));
    EXPECT_TRUE(is_nodelay(stdscr));
    EXPECT_EQ(term.modes().c_lflag & ICANON, 0u) << "keys are read without waiting for a line";
    EXPECT_EQ(get_escdelay(), INPUT_ESCAPE_DELAY_MS);
    EXPECT_EQ(INPUT_ESCAPE_DELAY_MS, 25);
    mmask_t current = 0;
    // mousemask hands back the previous mask through its second argument. Passing the expected
    // value as the new mask leaves the mode unchanged when the check holds.
    mousemask(12300, &current);
    EXPECT_EQ(current, static_cast<mmask_t>(12300));
}

TEST_F(InputScreen, SecondStartUpTouchesNoInputMode) {
    // Each mode is set to the opposite of what a first start-up chooses, so a second one that
    // touched any of them would turn it back and be seen.
    keypad(stdscr, FALSE);
    nodelay(stdscr, FALSE);
    set_escdelay(500);
    EXPECT_EQ(input.startUp(), 0);
    EXPECT_FALSE(is_keypad(stdscr));
    EXPECT_FALSE(is_nodelay(stdscr));
    EXPECT_EQ(get_escdelay(), 500);
}

TEST_F(InputScreen, StartUpAfterShutDownSetsTheModesAgain) {
    set_escdelay(500);
    nodelay(stdscr, FALSE);
    // Shutting down is what makes the next startUp do its work again; without it the call would
    // return 0 and leave the modes as they were set above.
    input.shutDown();
    EXPECT_EQ(input.startUp(), 0);
    EXPECT_TRUE(is_nodelay(stdscr));
    EXPECT_EQ(get_escdelay(), INPUT_ESCAPE_DELAY_MS);
}

// With hang-ups ignored (nohup) the closed terminal sends no signal at all;
// only its descriptor shows that it has gone.
TEST(InputTerminal, TerminalThatGoesAwayEndsTheGameAsAHangUpWouldOnce) {
    // Built by hand and not with the fixture, because the test must close the master end itself in
    // the middle of the run.
    TempWorkDir dir;
    LogManager::getInstance().startUp(true);
    int master = -1;
    int slave = -1;
    winsize size = {};
    size.ws_col = 80;
    size.ws_row = 24;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    // Each stream gets its own duplicate of the descriptor, so each fclose closes one of its own
    // and none is closed twice.
    FILE *out = fdopen(dup(slave), "w");
    FILE *in = fdopen(dup(slave), "r");
    close(slave);
    setenv("TERM", "xterm-256color", 1);
    GraphicsManager::getInstance().setTerminal(out, in);
    ASSERT_EQ(GraphicsManager::getInstance().startUp(), 0);
    ASSERT_EQ(InputManager::getInstance().startUp(), 0);

    InputManager::getInstance().getInput();
    EXPECT_EQ(SignalWatcher::endingSignal(), 0) << "while the terminal is there";
    // Closing the last master end hangs up the slave, and from then on reading it yields no more
    // input.
    close(master);
    // Several calls after the loss, so that the count of log records below proves it is noted once
    // and not in every frame.
    for (int frame = 0; frame < 3; frame++)
        InputManager::getInstance().getInput();
    EXPECT_EQ(SignalWatcher::endingSignal(), SIGHUP);

    // The streams are closed last, because ending the screen still writes to the terminal's output
    // stream.
    GraphicsManager::getInstance().shutDown();
    LogManager::getInstance().shutDown();
    EXPECT_EQ(1, countMessage(logMessages(dir.readLog()), "The terminal has gone"));
    GraphicsManager::getInstance().reset();
    fclose(out);
    fclose(in);
}

// The names must match exactly: the underscores count, and neither events of other managers nor
// the empty name are accepted. The question needs no open screen.
TEST(InputEventNames, OnlyKeyboardAndMouseBelongToTheInputManager) {
    const struct {
        const char *name;
        bool valid;
    } cases[] = {
        {"__keyboard__", true}, {"__mouse__", true},      {"__step__", false}, {"__out__", false},
        {"__collision__", false}, {"__undefined__", false}, {"keyboard", false}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InputManager::getInstance().isValid(c.name), c.valid) << "\"" << c.name << "\"";
}

// An event has no usable name until its sender sets one; as it stands, Listener would record it
// without reading a key or a position.
TEST(InputEvents, StartUnnamedWithZeroKeyAndALeftClickAtTheOrigin) {
    EventKeyboard keyboard;
    EXPECT_EQ(keyboard.getType(), "__undefined__");
    EXPECT_EQ(keyboard.getKey(), 0);
    EventMouse mouse;
    EXPECT_EQ(mouse.getType(), "__undefined__");
    EXPECT_EQ(mouse.getMouseAction(), LEFT_CLICK);
    EXPECT_EQ(mouse.getMouseX(), 0);
    EXPECT_EQ(mouse.getMouseY(), 0);
}

} // namespace
