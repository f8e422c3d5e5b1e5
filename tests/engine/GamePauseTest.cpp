// The paused frame on a real screen: the last picture shown again with the
// pause line, input still read, but no world update, no drawing and no
// step; and a pause that resumes leaves the world exactly where an unpaused
// run would be.
#include <string>
#include <vector>

#include <curses.h>
#include <gtest/gtest.h>

#include "EventKeyboard.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "LogRecords.h"
#include "Object.h"
#include "StepEvent.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

// Falls a row in every world update and draws a green "#" there; notes the
// row at every step, and pauses or resumes on "p" as the game's controls do.
class PauseProbe : public Object {
public:
    PauseProbe() {
        setSolidness(NOT_SOLID);
        setPosition(Position(10, 5));
        registerInterest(OUT_EVENT);
        registerInterest(STEP_EVENT);
        registerInterest(KEYBOARD_EVENT);
    }
    int eventHandler(Event *event) override {
        if (event->getType() == OUT_EVENT) {
            updates++;
            setPosition(Position(10, getPosition().getY() + 1));
        }
        if (event->getType() == STEP_EVENT)
            stepRows.push_back(getPosition().getY());
        if (event->getType() == KEYBOARD_EVENT) {
            keys++;
            GameManager &game = GameManager::getInstance();
            if (static_cast<EventKeyboard *>(event)->getKey() == 'p')
                game.setPaused(!game.isPaused());
        }
        return 1;
    }
    void draw() override {
        draws++;
        GraphicsManager::getInstance().drawCh(getPosition(), '#', 2);
    }

    int updates = 0;
    int draws = 0;
    int keys = 0;
    std::vector<int> stepRows;
};

// A cell that a 60 x 20 terminal leaves out.
class FarCell : public Object {
public:
    FarCell() { setSolidness(NOT_SOLID); }
    void draw() override {
        draws++;
        GraphicsManager::getInstance().drawCh(Position(70, 20), '%', 5);
    }

    int draws = 0;
};

// The screen as last shown, after the swap has erased the buffer.
char shownGlyph(int x, int y) { return static_cast<char>(mvwinch(curscr, y, x) & A_CHARTEXT); }
int shownPair(int x, int y) { return PAIR_NUMBER(mvwinch(curscr, y, x) & A_COLOR); }
bool shownBold(int x, int y) { return (mvwinch(curscr, y, x) & A_BOLD) != 0; }

class GamePauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(terminal.startScreen());
        LogManager::getInstance().startUp(true);
    }
    void TearDown() override {
        GameManager::getInstance().setPaused(false);
        flushinp();
        LogManager::getInstance().shutDown();
    }
    void frame() { GameManager::getInstance().runFrame(step); }
    void frameWithKey(int key) {
        ASSERT_EQ(OK, ungetch(key));
        frame();
    }

    TempWorkDir dir;
    TestTerminal terminal{80, 24};
    StepEvent step;
};

} // namespace

TEST_F(GamePauseTest, PausedFrameShowsTheLastPictureAndReadsKeysButNothingMovesDrawsOrSteps) {
    GameManager &game = GameManager::getInstance();
    game.setPauseLine("PAUSED - test");
    PauseProbe probe;
    frame();
    ASSERT_EQ(1, probe.updates);
    ASSERT_EQ(6, probe.getPosition().getY());

    game.setPaused(true);
    EXPECT_TRUE(game.isPaused());
    for (int i = 0; i < 3; i++)
        frameWithKey('x');
    EXPECT_EQ(1, probe.updates);
    EXPECT_EQ(std::vector<int>{6}, probe.stepRows);
    EXPECT_EQ(6, probe.getPosition().getY());
    EXPECT_EQ(1, probe.draws);
    EXPECT_EQ(3, probe.keys);
    EXPECT_EQ('#', shownGlyph(10, 6));
    EXPECT_EQ(2, shownPair(10, 6));
    EXPECT_TRUE(shownBold(10, 6));
    // "PAUSED - test" is 13 wide: centred on column 40 of the middle row.
    const std::string line = "PAUSED - test";
    for (int i = 0; i < 13; i++) {
        EXPECT_EQ(line[i], shownGlyph(34 + i, 12)) << "column " << 34 + i;
        EXPECT_EQ(7, shownPair(34 + i, 12)) << "column " << 34 + i;
        EXPECT_TRUE(shownBold(34 + i, 12)) << "column " << 34 + i;
    }
    EXPECT_EQ(' ', shownGlyph(33, 12));
    EXPECT_EQ(' ', shownGlyph(47, 12));

    game.setPaused(false);
    frame();
    EXPECT_EQ(2, probe.updates);
    EXPECT_EQ((std::vector<int>{6, 7}), probe.stepRows);
    EXPECT_EQ(' ', shownGlyph(34, 12)) << "the pause line outlived the pause";
    EXPECT_EQ('#', shownGlyph(10, 7));
    EXPECT_EQ(' ', shownGlyph(10, 6));
}

TEST_F(GamePauseTest, OneRecordOnPausingAndOneOnResuming) {
    GameManager &game = GameManager::getInstance();
    game.setPaused(true);
    game.setPaused(true);
    game.setPaused(false);
    game.setPaused(false);
    const std::vector<std::string> records = logMessages(dir.readLog());
    EXPECT_EQ(1, countMessage(records, "Game paused"));
    EXPECT_EQ(1, countMessage(records, "Game resumed"));
    EXPECT_EQ("Game resumed", records.back());
}

TEST_F(GamePauseTest, PausingAndResumingByKeyLeavesUpdatesAndStepsAsIfNoPauseHadBeen) {
    PauseProbe probe;
    frame();
    frameWithKey('p');
    frame();
    frame();
    frameWithKey('p');
    frame();
    // Six frames, three of them begun paused: the key frames share one
    // update and one step between them, so the world went three frames on,
    // and was drawn only in the frames begun unpaused.
    EXPECT_EQ(3, probe.updates);
    EXPECT_EQ((std::vector<int>{6, 7, 8}), probe.stepRows);
    EXPECT_EQ(8, probe.getPosition().getY());
    EXPECT_EQ(3, probe.draws);
    EXPECT_FALSE(GameManager::getInstance().isPaused());
}

// ncurses takes a resize in while reading a key or refreshing; the picture
// must stay through it, clipped while the terminal is smaller and whole
// again once it has grown back, and the world must not move or draw for it.
TEST_F(GamePauseTest, AResizeWhilePausedKeepsThePictureAndTheWorldStandsStill) {
    GameManager &game = GameManager::getInstance();
    game.setPauseLine("PAUSED - test");
    PauseProbe probe;
    FarCell far;
    frame();
    game.setPaused(true);
    frame();
    const struct {
        const char *name;
        int columns, rows;
        bool farShown;
    } sizes[] = {
        {"shrunk", 60, 20, false},
        {"grown back", 80, 24, true},
        {"grown beyond", 100, 30, true},
    };
    for (const auto &size : sizes) {
        terminal.resize(size.columns, size.rows);
        // Every frame from the one that takes the resize in; where the refresh
        // takes it, the picture was laid into the buffer at the old size, so
        // what the terminal grew by shows from the next frame.
        for (int i = 1; i <= 3; i++) {
            frame();
            const std::string when = std::string(size.name) + ", frame " + std::to_string(i);
            ASSERT_EQ(size.columns, getmaxx(curscr)) << when << ": the resize was not taken in";
            EXPECT_EQ('#', shownGlyph(10, 6)) << when;
            EXPECT_EQ(2, shownPair(10, 6)) << when;
            EXPECT_TRUE(shownBold(10, 6)) << when;
            EXPECT_EQ('P', shownGlyph(34, 12)) << when << ": the pause line";
            if (size.farShown && i > 1) {
                EXPECT_EQ('%', shownGlyph(70, 20)) << when;
                EXPECT_EQ(5, shownPair(70, 20)) << when;
            }
        }
    }
    EXPECT_EQ(1, probe.updates);
    EXPECT_EQ(1, probe.draws);
    EXPECT_EQ(1, far.draws);
    EXPECT_EQ(std::vector<int>{6}, probe.stepRows);
}
