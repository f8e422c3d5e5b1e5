// A wall cell: its settings, its drawing and when OUT_EVENT takes it away.
#include <string>

#include <gtest/gtest.h>

#include "Event.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "ScreenFixture.h"
#include "TestTerminal.h"
#include "Wall.h"
#include "WorldManager.h"

namespace {

// Each test makes walls with new and never deletes them itself, because the world takes them out.
// send passes an event straight to one wall's eventHandler, so the return value shows whether the
// wall took it. Leaving has two stages: handling OUT_EVENT only marks the wall, and the next
// world.update() removes it.
class WallTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        openScreen(80);
    }

    static int send(Wall *wall, const std::string &name) {
        Event event;
        event.setType(name);
        return wall->eventHandler(&event);
    }
};

TEST_F(WallTest, FallsHalfARowAFrameAndLogsItsColour) {
    Wall *wall = new Wall(Position(26, 0), 4);
    EXPECT_EQ(wall->getType(), "Wall");
    EXPECT_EQ(wall->getSolidness(), SOLID_BLOCKING);
    EXPECT_EQ(wall->getPosition().getX(), 26);
    EXPECT_EQ(wall->getPosition().getY(), 0);
    EXPECT_EQ(wall->getXVelocity(), 0.0f);
    // Both 0 and 0.5 are exact as floats, so plain equality is enough.
    EXPECT_EQ(wall->getYVelocity(), 0.5f);
    EXPECT_EQ(wall->getInterestCount(), 2);
    const std::string log = dir.readLog();
    EXPECT_NE(log.find("Message: Random color is: 4LOG_TIME:"), std::string::npos) << log;
    // The colour is logged before the interests are registered.
    EXPECT_LT(log.find("Random color is: 4"), log.find("GameManager---register"));
    EXPECT_LT(log.find("GameManager---register"), log.find("WorldManager---register"));
}

TEST_F(WallTest, DrawsAnAtSignInItsColour) {
    for (int colour : {0, 3, 5}) {
        Wall *wall = new Wall(Position(53, 7), colour);
        wall->draw();
        EXPECT_EQ(TestTerminal::glyphAt(53, 7), '@') << "colour " << colour;
        EXPECT_EQ(TestTerminal::pairAt(53, 7), colour);
        EXPECT_TRUE(TestTerminal::boldAt(53, 7)) << "colour " << colour;
        // Searching from column 54, just right of the wall, shows that nothing but blanks follows
        // the single cell.
        EXPECT_EQ(TestTerminal::rowText(7).find_first_not_of(' ', 54), std::string::npos);
        GraphicsManager::getInstance().swapBuffers();
    }
}

TEST_F(WallTest, OutTakesOnlyWallsBelowTheWindow) {
    struct Case {
        int row;
        bool leaves;
    };
    // Rows 23 and 24 straddle the edge: 23 is the last that stays, 24 the first that leaves.
    const Case cases[] = {{0, false}, {22, false}, {23, false}, {24, true}, {40, true}};
    WorldManager &world = WorldManager::getInstance();
    for (const Case &c : cases) {
        Wall *wall = new Wall(Position(26, c.row), 0);
        // Held still, so that the update below cannot carry a wall off the row under test.
        wall->setYVelocity(0);
        // The event counts as handled even when the wall stays.
        EXPECT_EQ(send(wall, OUT_EVENT), 1) << "row " << c.row;
        EXPECT_EQ(world.getMarkedCount(), c.leaves ? 1 : 0) << "row " << c.row;
        world.update();
        EXPECT_EQ(world.getObjectCount(), c.leaves ? 0 : 1) << "row " << c.row;
        // A wall that stayed is sent out by hand, or the next case would count two objects instead
        // of one.
        if (!c.leaves) {
            wall->out();
            world.update();
        }
    }
}

TEST_F(WallTest, StepIsTakenAndOtherEventsAreNot) {
    // Row 30 is already below the window, so a zero marked count shows that position alone does
    // not remove a wall.
    Wall *wall = new Wall(Position(26, 30), 0);
    EXPECT_EQ(send(wall, STEP_EVENT), 1);
    EXPECT_EQ(send(wall, COLLISION_EVENT), 0);
    EXPECT_EQ(send(wall, KEYBOARD_EVENT), 0);
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 0);
}

TEST_F(WallTest, TheWorldsUpdateSendsWallsBelowTheWindowOut) {
    WorldManager &world = WorldManager::getInstance();
    Wall *kept = new Wall(Position(26, 23), 0);
    new Wall(Position(53, 24), 0);
    // At half a row a frame this wall would soon leave row 23 as well.
    kept->setYVelocity(0);
    world.update();
    EXPECT_EQ(world.getMarkedCount(), 1);
    world.update();
    EXPECT_EQ(world.getObjectCount(), 1);
}

} // namespace
