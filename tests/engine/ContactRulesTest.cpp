// The game's contact rules against stand-ins that take on their roles: the
// middle band's reach over a walk.
#include <vector>

#include <gtest/gtest.h>

#include "Object.h"
#include "Player.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

class StandInPlayer : public Object, public Player {
public:
    explicit StandInPlayer(Position p) {
        setType("player");
        setCollisionValue(1);
        setPosition(p);
    }
    int getPower() const override { return power; }
    void setPower(int p) override { power = p; }
    void playerDie() override { deaths++; }

    int power = POWER_NONE;
    int deaths = 0;
};

Object *enemyAt(Position p) {
    Object *enemy = new Object;
    enemy->setType("enemy");
    enemy->setCollisionValue(2);
    enemy->setPosition(p);
    return enemy;
}

class ContactRulesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(term.startScreen()); }
    void TearDown() override { world.reset(); }

    // 120 columns: the middle band is columns 50 to 70.
    TestTerminal term{120, 40};
    WorldManager &world = WorldManager::getInstance();
};

// Each player the walk visits adds the band's 3 cells to an enemy's reach in
// the band, whether it is touched or not, until the call ends.
TEST_F(ContactRulesTest, BandReachAddsUpOverThePlayersOfOneWalk) {
    struct Case {
        int enemyX;
        std::vector<int> rowsBelow;
        std::vector<int> deaths;
    };
    const Case cases[] = {
        {60, {7, 8, 11}, {0, 1, 1}},
        {60, {6, 9, 13}, {1, 1, 0}},
        {50, {5, 12, 10}, {1, 0, 1}},
        {45, {3, 3, 4}, {1, 1, 0}},
    };
    for (const Case &k : cases) {
        std::vector<StandInPlayer *> players;
        for (int rows : k.rowsBelow)
            players.push_back(new StandInPlayer(Position(k.enemyX, 20 + rows)));
        Object *enemy = enemyAt(Position(k.enemyX, 20));
        for (int call = 1; call <= 2; call++) {
            EXPECT_FALSE(world.checkCollision(enemy, enemy->getPosition()));
            for (size_t i = 0; i < players.size(); i++)
                EXPECT_EQ(players[i]->deaths, k.deaths[i] * call)
                    << "enemy column " << k.enemyX << ", player " << i << ", call " << call;
        }
        world.reset();
    }
}

} // namespace
