// The block: its anchor against either wall, its drawing to one side of the
// anchor, and its contact with the player twice a frame.
#include <string>

#include <gtest/gtest.h>

#include "Block.h"
#include "Character.h"
#include "EnemyProbes.h"
#include "Event.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "ScreenFixture.h"
#include "StepEvent.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

// Opens the screen in SetUp, so the tests can rely on an 80-column layout with its walls in
// columns 26 and 53.
class BlockTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        openScreen(80);
    }
};

// The anchor is the free column next to the chosen wall: 53 - 1 = 52 on the right, 26 + 1 = 27 on
// the left. The block extends away from that wall, so getExtendsRight is the opposite of onRight.
// Row -10 puts it above the screen at first.
TEST_F(BlockTest, AnchorsInsideTheWallItWasSpawnedAgainst) {
    struct Case {
        bool onRight;
        float speed;
        int column;
        bool extendsRight;
    };
    // On 80 columns the walls stand in columns 26 and 53.
    const Case cases[] = {{true, 0.5f, 52, false}, {false, 1.5f, 27, true}, {true, 1.0f, 52, false}};
    for (const Case &c : cases) {
        Block *block = new Block(c.onRight, c.speed);
        EXPECT_EQ(block->getPosition().getX(), c.column) << "onRight " << c.onRight;
        EXPECT_EQ(block->getPosition().getY(), -10) << "onRight " << c.onRight;
        EXPECT_EQ(block->getExtendsRight(), c.extendsRight) << "onRight " << c.onRight;
        EXPECT_EQ(block->getYVelocity(), c.speed) << "onRight " << c.onRight;
        EXPECT_EQ(block->getType(), "enemy");
        EXPECT_EQ(block->getCollisionValue(), 2);
    }
}

TEST_F(BlockTest, DrawsABoxedCrossToOneSideOfTheAnchor) {
    struct Case {
        bool onRight;
        int firstColumn;
    };
    // The block is four cells wide and the anchor is one of its end cells. From anchor 40 it
    // covers columns 40 to 43 when it extends right, and 37 to 40 when it extends left.
    const Case cases[] = {{false, 40}, {true, 37}};
    GraphicsManager &graphics = GraphicsManager::getInstance();
    for (const Case &c : cases) {
        Block *block = new Block(c.onRight, 0.5f);
        block->setPosition(Position(40, 10));
        block->draw();
        const std::string upper = TestTerminal::rowText(9);
        const std::string lower = TestTerminal::rowText(10);
        // Six characters are read from one column before the block, so the blank cell on either
        // side is checked along with the four drawn ones.
        EXPECT_EQ(upper.substr(c.firstColumn - 1, 6), " |\\/| ") << "onRight " << c.onRight;
        EXPECT_EQ(lower.substr(c.firstColumn - 1, 6), " |/\\| ") << "onRight " << c.onRight;
        EXPECT_EQ(upper.find_first_not_of(' ', c.firstColumn + 4), std::string::npos) << "onRight " << c.onRight;
        for (int x = c.firstColumn; x < c.firstColumn + 4; x++)
            for (int y = 9; y <= 10; y++) {
                EXPECT_EQ(TestTerminal::pairAt(x, y), 1) << "onRight " << c.onRight << " at " << x << "," << y;
                EXPECT_TRUE(TestTerminal::boldAt(x, y)) << "onRight " << c.onRight << " at " << x << "," << y;
            }
        // The second case needs an empty window: cells 41 to 43 left over from the first would
        // fail the blank check right of its block.
        graphics.swapBuffers();
        WorldManager::getInstance().markForDelete(block);
        WorldManager::getInstance().update();
    }
}

TEST_F(BlockTest, ProtectedPlayerRemovesItOnceThoughItStepsTwice) {
    Block *block = new Block(false, 0.5f);
    block->setPosition(Position(27, 10));
    Character *player = new Character;
    // Without its own step handling the player stays where it was put, so the contact comes from
    // the block's two steps alone.
    player->unregisterInterest(STEP_EVENT);
    player->setPosition(Position(27, 11));
    player->setPower(POWER_SHIELD);
    deliverStep();
    // The second step of the frame meets the same player again and must not add a second mark.
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 1);
    EXPECT_NE(player->getState(), DYING);
}

TEST_F(BlockTest, UnprotectedPlayerDiesAndTheBlockStays) {
    Block *block = new Block(true, 0.5f);
    block->setPosition(Position(52, 10));
    Character *player = new Character;
    player->unregisterInterest(STEP_EVENT);
    // The player stands two columns to the left of the anchor and two rows below it, which still
    // counts as contact.
    player->setPosition(Position(50, 12));
    deliverStep();
    EXPECT_EQ(player->getState(), DYING);
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 0);
}

} // namespace
