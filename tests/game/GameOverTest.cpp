// The game-over screen: its thirty-frame countdown, its banner over the score
// and the walls, and the title it leaves behind.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Event.h"
#include "FileText.h"
#include "GameManager.h"
#include "GameOver.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "ObjectListIterator.h"
#include "Points.h"
#include "PlayFixture.h"
#include "TestTerminal.h"
#include "Wall.h"
#include "WorldManager.h"

namespace {

using GameOverTest = PlayFixture;

// Feeds step events straight to a GameOver, draws it over a score and walls, and deletes it to see
// what it leaves in the world. No game loop runs, so one eventHandler call stands for one frame of
// the countdown. The thirtieth step both ends the game and marks the object for deletion. The
// object itself goes only when the world next updates.
TEST_F(GameOverTest, EndsTheGameOnItsThirtiethStepAndNotBefore) {
    GameOver *over = new GameOver;
    EXPECT_EQ(over->getPosition().getX(), 40);
    EXPECT_EQ(over->getPosition().getY(), 12);
    EXPECT_EQ(over->getCountdown(), 30);
    for (int i = 1; i < 30; i++) {
        ASSERT_EQ(over->eventHandler(&step), 1) << "step " << i;
        ASSERT_EQ(over->getCountdown(), 30 - i);
        ASSERT_FALSE(GameManager::getInstance().getGameOver()) << "step " << i;
        ASSERT_EQ(WorldManager::getInstance().getMarkedCount(), 0) << "step " << i;
    }
    EXPECT_EQ(over->eventHandler(&step), 1);
    EXPECT_TRUE(GameManager::getInstance().getGameOver());
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 1);
}

TEST_F(GameOverTest, OtherEventsLeaveTheCountdownAlone) {
    GameOver *over = new GameOver;
    Event other;
    for (const std::string &name : {KEYBOARD_EVENT, OUT_EVENT, COLLISION_EVENT, std::string("__undefined__")}) {
        other.setType(name);
        EXPECT_EQ(over->eventHandler(&other), 0) << name;
    }
    EXPECT_EQ(over->getCountdown(), 30);
}

// The walls that go on falling are made after the banner, so drawn after
// it in the world: the banner must still be whole.
TEST_F(GameOverTest, BannerCoversTheScoreAndTheWallsInRed) {
    Points *points = new Points;
    for (int i = 0; i < 30 * 7; i++)
        points->step();
    new GameOver;
    for (int y = 9; y <= 15; y++)
        for (const int x : {26, 53})
            new Wall(Position(x, y), 2);
    // The order matters: the world draws first, walls included, and the overlays go on top, which
    // keeps the banner whole although the walls were made after it.
    WorldManager::getInstance().draw();
    GameManager::getInstance().drawOverlays();
    const std::vector<std::string> rows = testDataLines("game-over-banner.txt");
    ASSERT_EQ(rows.size(), 7u);
    for (int i = 0; i < 7; i++) {
        const int y = 9 + i;
        EXPECT_EQ(TestTerminal::rowText(y), " " + rows[i] + " ") << "row " << y;
        // Columns 1 to 78 are checked, blanks too, so a cell where a wall at column 26 or 53
        // showed through would fail.
        for (int x = 1; x < 79; x++) {
            ASSERT_EQ(TestTerminal::pairAt(x, y), 1) << "at " << x << "," << y;
            ASSERT_TRUE(TestTerminal::boldAt(x, y)) << "at " << x << "," << y;
        }
    }
}

TEST_F(GameOverTest, LeavesATitleScreenWhenDestroyed) {
    WorldManager &world = WorldManager::getInstance();
    GameOver *over = new GameOver;
    // Marking deletes nothing by itself. The update below does, so over must not be used after it;
    // the one object then left is the title.
    world.markForDelete(over);
    world.update();
    ObjectList all = world.getAllObjects();
    ASSERT_EQ(all.getCount(), 1);
    ObjectListIterator it(&all);
    EXPECT_EQ(it.currentObject()->getType(), "GameStart");
}

} // namespace
