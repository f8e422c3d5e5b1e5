// The game's contact rules against stand-ins that take on the roles: the
// middle band's reach over a walk, objects far apart, and a player whose
// death changes the world under the walk.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Box.h"
#include "Object.h"
#include "Player.h"
#include "PowerHolder.h"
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
    void playerDie() override {
        deaths++;
        if (onDeath)
            onDeath();
    }

    int power = POWER_NONE;
    int deaths = 0;
    std::function<void()> onDeath;
};

class StandInToken : public Object, public PowerHolder {
public:
    explicit StandInToken(Position p) {
        setType("powerup");
        setCollisionValue(3);
        setPosition(p);
    }
    int getPower() const override { return POWER_SHIELD; }
};

class StandInBox : public Object, public Box {
public:
    StandInBox(Position p, int initWidth, int initHeight) : width(initWidth), height(initHeight) {
        setType("WallBox");
        setPosition(p);
    }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }

private:
    int width;
    int height;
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

// Rows and columns apart as a long climb leaves them, up to the ends of the
// int range: the distance is never out of range, and nothing touches.
TEST_F(ContactRulesTest, ObjectsFarApartNeverTouch) {
    struct Case {
        Position player, other;
    };
    const Case cases[] = {
        {Position(30, -46341), Position(30, 0)},
        {Position(30, -46342), Position(31, 1)},
        {Position(30, -65536), Position(30, 0)},
        {Position(60, -1000000), Position(60, 10)},
        {Position(30, -10000000), Position(30, 0)},
        {Position(30, -50000000), Position(30, 20)},
        {Position(46371, 20), Position(30, 20)},
        {Position(40000, -40000), Position(30, 20)},
        {Position(30, INT_MIN), Position(30, INT_MAX)},
        {Position(INT_MAX, INT_MAX), Position(INT_MIN, INT_MIN)},
    };
    for (const Case &k : cases) {
        StandInPlayer *player = new StandInPlayer(k.player);
        Object *enemy = enemyAt(k.other);
        StandInToken *token = new StandInToken(k.other);
        const std::string where = "player (" + std::to_string(k.player.getX()) + ", " +
                                  std::to_string(k.player.getY()) + "), other (" + std::to_string(k.other.getX()) +
                                  ", " + std::to_string(k.other.getY()) + ")";
        EXPECT_FALSE(world.checkCollision(enemy, enemy->getPosition())) << where;
        EXPECT_FALSE(world.checkCollision(token, token->getPosition())) << where;
        EXPECT_EQ(player->deaths, 0) << where;
        EXPECT_EQ(player->getPower(), POWER_NONE) << where;
        world.reset();
    }
}

// A box whose far edges lie past the last row and column of the int range
// still holds a player in its last row and column.
TEST_F(ContactRulesTest, WallBoxReachingPastTheLastRowHoldsThePlayer) {
    new StandInBox(Position(INT_MAX - 10, INT_MAX - 3), 18, 7);
    StandInPlayer *player = new StandInPlayer(Position(INT_MAX, INT_MAX));
    EXPECT_TRUE(world.checkCollision(player, player->getPosition()));
}

// The first player's death gives new objects types never seen before, which
// grows the world's index of types; the walk still reaches the second.
TEST_F(ContactRulesTest, PlayerDeathThatBringsNewTypesKeepsTheWalkGoing) {
    static int typesMade = 0;
    StandInPlayer *first = new StandInPlayer(Position(30, 20));
    first->onDeath = [] {
        for (int i = 0; i < 64; i++)
            (new Object)->setType("contact-rules-new-type-" + std::to_string(typesMade++));
    };
    StandInPlayer *second = new StandInPlayer(Position(31, 20));
    second->setPower(POWER_SHIELD);
    Object *enemy = enemyAt(Position(30, 21));
    EXPECT_TRUE(world.checkCollision(enemy, enemy->getPosition()));
    EXPECT_EQ(first->deaths, 1);
    EXPECT_EQ(second->deaths, 0);
}

} // namespace
