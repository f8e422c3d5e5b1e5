// The wall manager: its spawn columns, a pair every second step, the colour
// pick after every 50 pairs, and the two columns it builds frame by frame.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "EventStep.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "ObjectListIterator.h"
#include "PlayFixture.h"
#include "ScriptedPicks.h"
#include "TestTerminal.h"
#include "Wall.h"
#include "WallManager.h"
#include "WorldManager.h"

namespace {

int countOf(const std::string &text, const std::string &record) {
    int count = 0;
    for (size_t at = text.find(record); at != std::string::npos; at = text.find(record, at + 1))
        count++;
    return count;
}

int wallCount() {
    ObjectList all = WorldManager::getInstance().getAllObjects();
    int walls = 0;
    for (ObjectListIterator it(&all); !it.isDone(); it.next())
        if (it.currentObject()->getType() == "Wall")
            walls++;
    return walls;
}

using WallManagerTest = PlayFixture;

TEST_F(WallManagerTest, SpawnsInColumnsOneAndTwoThirdsAcross) {
    WallManager *walls = new WallManager;
    EXPECT_EQ(walls->getPositionA().getX(), 26);
    EXPECT_EQ(walls->getPositionA().getY(), 0);
    EXPECT_EQ(walls->getPositionB().getX(), 53);
    EXPECT_EQ(walls->getPositionB().getY(), 0);
    EXPECT_EQ(walls->getTimer(), 1);
    EXPECT_EQ(walls->getColor(), 0);
    EXPECT_EQ(walls->getType(), "");
    const std::string log = dir.readLog();
    EXPECT_NE(log.find("Message: Wall manager starts succesfully!!!! ax= 26, bx = 53LOG_TIME:"), std::string::npos)
        << log;
    EXPECT_LT(log.find("GameManager---register"), log.find("Wall manager starts"));
    walls->setTimer(9);
    EXPECT_EQ(walls->getTimer(), 9);
}

TEST_F(WallManagerTest, CreatesAPairEverySecondStep) {
    struct Case {
        int result;
        int walls;
    };
    const Case steps[] = {{0, 0}, {1, 2}, {0, 2}, {1, 4}, {0, 4}, {1, 6}};
    WallManager *manager = new WallManager;
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; i++) {
        EXPECT_EQ(manager->eventHandler(&step), steps[i].result) << "step " << i + 1;
        EXPECT_EQ(wallCount(), steps[i].walls) << "step " << i + 1;
    }
    EXPECT_EQ(countOf(dir.readLog(), "Random color is: 0"), 6);
    Event other;
    other.setType(OUT_EVENT);
    EXPECT_EQ(manager->eventHandler(&other), 0);
    EXPECT_EQ(wallCount(), 6);
}

TEST_F(WallManagerTest, PicksANewColourAfterEveryFiftyPairs) {
    // The raw numbers 9 and 11 pick colours 3 and 5 of the six; neither is
    // the starting 0, so each change shows.
    const int first = 3;
    const int second = 5;
    ScriptedPicks picks({9, 11});
    WallManager *manager = new WallManager;
    // All new walls stand on one cell and are drawn in creation order, so the
    // cell shows the colour of the newest.
    struct Case {
        int pairs;
        int managerColour;
        int newestWallColour;
    };
    const Case cases[] = {{1, 0, 0}, {49, 0, 0}, {50, first, 0}, {51, first, first}, {100, second, first},
                          {101, second, second}};
    int pairs = 0;
    for (const Case &c : cases) {
        while (pairs < c.pairs) {
            manager->eventHandler(&step);
            pairs += manager->eventHandler(&step);
        }
        EXPECT_EQ(manager->getColor(), c.managerColour) << "after pair " << c.pairs;
        WorldManager::getInstance().draw();
        EXPECT_EQ(TestTerminal::pairAt(26, 0), c.newestWallColour) << "after pair " << c.pairs;
        EXPECT_EQ(TestTerminal::pairAt(53, 0), c.newestWallColour) << "after pair " << c.pairs;
        GraphicsManager::getInstance().swapBuffers();
    }
    EXPECT_EQ(picks.left(), 0u);
    const std::string log = dir.readLog();
    EXPECT_EQ(countOf(log, "Random color is: " + std::to_string(first)), 100);
}

TEST_F(WallManagerTest, BuildsTwoGaplessColumnsFromRowOneDown) {
    WorldManager &world = WorldManager::getInstance();
    GameManager &game = GameManager::getInstance();
    // Created while the frame's key is handled, so it takes that frame's step.
    new WallManager;
    game.onEvent(&step);
    for (int frame = 1; frame <= 80; frame++) {
        world.update();
        world.draw();
        // Pairs appear from the frame after the manager's and fall one row every second frame.
        const int bottom = std::min(frame / 2, 23);
        for (int y = 0; y < 24; y++) {
            const char expected = (y >= 1 && y <= bottom) ? '@' : ' ';
            for (int x : {26, 53})
                ASSERT_EQ(TestTerminal::glyphAt(x, y), expected)
                    << "frame " << frame << " at " << x << "," << y << "\n" << TestTerminal::rowText(y);
        }
        GraphicsManager::getInstance().swapBuffers();
        game.onEvent(&step);
    }
    // Walls below the window leave, so the world holds little more than a screenful.
    EXPECT_LE(wallCount(), 2 * 26);
}

} // namespace
