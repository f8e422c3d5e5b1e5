// The game-over screen and the title after it are made in destructors, where
// an allocation that throws would end the program: without room for either
// the game still comes to its end. This binary refuses the no-throw
// allocations on demand.
#include <gtest/gtest.h>

#include "Character.h"
#include "GameManager.h"
#include "GameOver.h"
#include "GameStart.h"
#include "ObjectListIterator.h"
#include "RefusedAllocations.h"
#include "TestTerminal.h"
#include "WorldManager.h"

using refusedAllocations::refused;
using refusedAllocations::refusing;

namespace {

template <typename T> int countInWorld() {
    int n = 0;
    ObjectList all = WorldManager::getInstance().getAllObjects();
    for (ObjectListIterator it(&all); !it.isDone(); it.next())
        if (dynamic_cast<T *>(it.currentObject()) != nullptr)
            n++;
    return n;
}

// Deletes the object through the world, as play does, with every no-throw
// allocation refused meanwhile; false when none was asked for.
bool deleteWithoutRoom(Object *object) {
    WorldManager &world = WorldManager::getInstance();
    world.markForDelete(object);
    refused = 0;
    refusing = true;
    world.update();
    refusing = false;
    return refused > 0;
}

TEST(EndScreensNoRoom, ACharacterGoneWithoutRoomForTheBannerEndsTheGameAtOnce) {
    TempWorkDir dir;
    TestTerminal term(80, 24);
    ASSERT_TRUE(term.startScreen());
    GameManager &game = GameManager::getInstance();
    ASSERT_FALSE(game.getGameOver());

    ASSERT_TRUE(deleteWithoutRoom(new Character)) << "the banner was not asked for with the no-throw new";
    EXPECT_EQ(0, countInWorld<GameOver>());
    EXPECT_TRUE(game.getGameOver()) << "with no banner nothing would ever end the game";
}

TEST(EndScreensNoRoom, ABannerGoneWithoutRoomForTheTitleLeavesNone) {
    TempWorkDir dir;
    TestTerminal term(80, 24);
    ASSERT_TRUE(term.startScreen());

    ASSERT_TRUE(deleteWithoutRoom(new GameOver)) << "the title was not asked for with the no-throw new";
    EXPECT_EQ(0, countInWorld<GameStart>());
    EXPECT_EQ(0, countInWorld<GameOver>());
}

} // namespace
