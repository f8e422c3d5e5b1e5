// Overlays on a real screen: drawn after every object of the world, so that
// nothing drawn later in the frame covers them; an object leaves the
// overlays when it is destroyed, and the list refuses doubles and overflow.
#include <curses.h>
#include <gtest/gtest.h>

#include "GameManager.h"
#include "LogManager.h"
#include "GraphicsManager.h"
#include "Object.h"
#include "StepEvent.h"
#include "TestTerminal.h"

namespace {

// Draws its glyph in its own colour at its position, in the world's pass or
// on top of it.
class Painter : public Object {
public:
    Painter(char initGlyph, int initColour, bool initOnTop) : glyph(initGlyph), colour(initColour), onTop(initOnTop) {
        setSolidness(NOT_SOLID);
        setPosition(Position(3, 0));
        if (onTop)
            setOverlay(true);
    }
    void draw() override {
        if (!onTop)
            GraphicsManager::getInstance().drawCh(getPosition(), glyph, colour);
    }
    void drawOverlay() override { GraphicsManager::getInstance().drawCh(getPosition(), glyph, colour); }

    char glyph;
    int colour;
    bool onTop;
};

char shownGlyph(int x, int y) { return static_cast<char>(mvwinch(curscr, y, x) & A_CHARTEXT); }
int shownPair(int x, int y) { return PAIR_NUMBER(mvwinch(curscr, y, x) & A_COLOR); }

class GameOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(terminal.startScreen());
        LogManager::getInstance().startUp(true);
    }
    void TearDown() override { LogManager::getInstance().shutDown(); }

    TempWorkDir dir;
    TestTerminal terminal{80, 24};
    StepEvent step;
};

} // namespace

TEST_F(GameOverlayTest, AnOverlayIsDrawnOverObjectsMadeAfterIt) {
    Painter marker('^', 4, true);
    Painter enemy('X', 1, false);
    GameManager::getInstance().runFrame(step);
    EXPECT_EQ('^', shownGlyph(3, 0));
    EXPECT_EQ(4, shownPair(3, 0));
}

TEST_F(GameOverlayTest, ADestroyedObjectLeavesTheOverlays) {
    GameManager &game = GameManager::getInstance();
    {
        Painter marker('^', 4, true);
        EXPECT_TRUE(marker.isOverlay());
        EXPECT_EQ(1, game.getOverlayCount());
    }
    EXPECT_EQ(0, game.getOverlayCount());
    Painter enemy('X', 1, false);
    game.runFrame(step);
    EXPECT_EQ('X', shownGlyph(3, 0));
}

TEST_F(GameOverlayTest, OverlaysRefuseDoublesAndOverflowAndComeOffByRequest) {
    GameManager &game = GameManager::getInstance();
    Painter first('a', 2, true);
    EXPECT_EQ(-1, game.addOverlay(&first));
    EXPECT_EQ(0, first.setOverlay(true));
    EXPECT_EQ(1, game.getOverlayCount());
    Painter *others[OVERLAY_CAPACITY] = {};
    for (int i = 0; i < OVERLAY_CAPACITY - 1; i++)
        others[i] = new Painter('b', 2, true);
    EXPECT_EQ(OVERLAY_CAPACITY, game.getOverlayCount());
    Painter late('c', 2, false);
    EXPECT_EQ(-1, late.setOverlay(true));
    EXPECT_FALSE(late.isOverlay());
    EXPECT_EQ(0, first.setOverlay(false));
    EXPECT_FALSE(first.isOverlay());
    EXPECT_EQ(-1, game.removeOverlay(&first));
    EXPECT_EQ(OVERLAY_CAPACITY - 1, game.getOverlayCount());
    for (Painter *p : others)
        delete p;
    EXPECT_EQ(0, game.getOverlayCount());
}
