// The world's contact test between the game's kinds: enemy reach with the
// middle band, power-up hand-over, the player inside a wall box.
#include <gtest/gtest.h>

#include "Bouncer.h"
#include "Character.h"
#include "GameManager.h"
#include "ObjectListIterator.h"
#include "PowerUp.h"
#include "ScriptedPicks.h"
#include "TestTerminal.h"
#include "WallBox.h"
#include "WorldManager.h"

namespace {

// Places players, enemies, power-ups and wall boxes in the one shared WorldManager and asks
// checkCollision what a given object meets. Objects join that world as they are constructed, so
// the helpers only set them up and nothing is added by hand. The outcome has two sides: the
// returned flag, and changes left on the player or the game, such as the DYING state, a new power
// or a shorter game step. Tests that loop over cases empty the world after each one or move a
// single player about, so an earlier case cannot answer for a later one.
class ContactRulesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(term.startScreen()); }

    Character *playerAt(int x, int y) {
        Character *c = new Character;
        c->setPosition(Position(x, y));
        return c;
    }

    Bouncer *enemyAt(int x, int y) { return new Bouncer(Position(x, y), 1); }

    // A power-up's picks are its column, then its power.
    PowerUp *powerUpOf(int power, int x, int y) {
        // The script must be in force while PowerUp's constructor runs, as that is where the picks
        // are drawn. The column picked, 0, is replaced by setPosition below; the power stays.
        ScriptedPicks picks({0, power});
        PowerUp *p = new PowerUp;
        p->setPosition(Position(x, y));
        return p;
    }

    // Deleted, not only taken out of the list: each case's objects are its own.
    void clearWorld() { WorldManager::getInstance().reset(); }

    // 120 columns: the middle band is columns 50 to 70.
    TestTerminal term{120, 40};
};

TEST_F(ContactRulesTest, EnemyReachGrowsByThreeInsideTheMiddleBand) {
    struct Case {
        int enemyX, enemyY, playerX, playerY;
        bool touched;
    };
    // Reach behaves as a straight-line distance of 3, or 6 when the enemy's column is 50 to 70,
    // both ends included. From (45, 20) the player at (47, 22) is about 2.83 away and is touched;
    // from (60, 20) the one at (55, 25) is about 7.07 away and is not. The enemy's column counts,
    // not the player's: with the enemy at 71, a player at 65 is 6 away inside the band and still
    // escapes.
    const Case cases[] = {
        {45, 20, 47, 22, true},  {45, 20, 48, 20, true},  {45, 20, 49, 20, false}, {60, 20, 60, 26, true},
        {60, 20, 60, 27, false}, {50, 20, 50, 26, true},  {49, 20, 49, 24, false}, {49, 20, 49, 23, true},
        {70, 20, 64, 20, true},  {71, 20, 65, 20, false}, {60, 20, 54, 20, true},  {60, 20, 55, 25, false},
    };
    for (const Case &k : cases) {
        Character *player = playerAt(k.playerX, k.playerY);
        Bouncer *enemy = enemyAt(k.enemyX, k.enemyY);
        EXPECT_FALSE(WorldManager::getInstance().checkCollision(enemy, enemy->getPosition()));
        EXPECT_EQ(player->getState() == DYING, k.touched)
            << "enemy (" << k.enemyX << ", " << k.enemyY << "), player (" << k.playerX << ", " << k.playerY << ")";
        clearWorld();
    }
}

TEST_F(ContactRulesTest, EnemyTouchKillsUnlessThePlayerIsProtected) {
    struct Case {
        int power;
        bool result;
        bool dies;
    };
    // Shield and super turn the contact into a true result and leave the player alive; double
    // score gives no protection, and the death is reported as false. Whatever the power, it is
    // still held afterwards, so a shield is not used up by the touch.
    const Case cases[] = {
        {POWER_NONE, false, true},
        {POWER_DOUBLE_SCORE, false, true},
        {POWER_SHIELD, true, false},
        {POWER_SUPER, true, false},
    };
    for (const Case &k : cases) {
        Character *player = playerAt(30, 20);
        player->setPower(k.power);
        Bouncer *enemy = enemyAt(31, 21);
        EXPECT_EQ(WorldManager::getInstance().checkCollision(enemy, enemy->getPosition()), k.result)
            << "power " << k.power;
        EXPECT_EQ(player->getState() == DYING, k.dies) << "power " << k.power;
        EXPECT_EQ(player->getPower(), k.power) << "power " << k.power;
        clearWorld();
    }
}

TEST_F(ContactRulesTest, KillingAPlayerDoesNotEndTheWalk) {
    Character *first = playerAt(30, 20);
    Character *second = playerAt(31, 20);
    second->setPower(POWER_SHIELD);
    Bouncer *enemy = enemyAt(30, 21);
    EXPECT_TRUE(WorldManager::getInstance().checkCollision(enemy, enemy->getPosition()));
    EXPECT_EQ(first->getState(), DYING);
    EXPECT_NE(second->getState(), DYING);
}

TEST_F(ContactRulesTest, ReadsTheObjectsOwnPositionNotTheOneHandedIn) {
    Character *player = playerAt(47, 22);
    Bouncer *enemy = enemyAt(45, 20);
    WorldManager &world = WorldManager::getInstance();
    world.checkCollision(enemy, Position(100, 0));
    EXPECT_EQ(player->getState(), DYING);

    Character *far = playerAt(100, 0);
    // With a shield, a contact with this player would return true, so the false below shows that
    // handing in its position did not bring it into reach.
    far->setPower(POWER_SHIELD);
    EXPECT_FALSE(world.checkCollision(enemy, far->getPosition()));
}

TEST_F(ContactRulesTest, PlayerInSuperTypeIsNotSeen) {
    Character *player = playerAt(30, 20);
    // Players are matched by the type string, so this one is passed over by both enemy and
    // power-up although all three share a cell.
    player->setType("super");
    Bouncer *enemy = enemyAt(30, 20);
    PowerUp *token = powerUpOf(POWER_SHIELD, 30, 20);
    WorldManager &world = WorldManager::getInstance();
    EXPECT_FALSE(world.checkCollision(enemy, enemy->getPosition()));
    EXPECT_FALSE(world.checkCollision(token, token->getPosition()));
    EXPECT_NE(player->getState(), DYING);
    EXPECT_EQ(player->getPower(), POWER_NONE);
}

TEST_F(ContactRulesTest, PowerUpHandsItsPowerOverAndOnlyDoubleScoreSpeedsTheScore) {
    GameManager &game = GameManager::getInstance();
    const int powers[] = {POWER_DOUBLE_SCORE, POWER_SHIELD, POWER_SUPER};
    for (int power : powers) {
        // Set again for each power because double score halves the step to 15, which could
        // otherwise carry over into the next case.
        game.setGameStep(30);
        Character *player = playerAt(60, 20);
        PowerUp *token = powerUpOf(power, 60, 24);
        EXPECT_TRUE(WorldManager::getInstance().checkCollision(token, token->getPosition())) << "power " << power;
        EXPECT_EQ(player->getPower(), power) << "power " << power;
        EXPECT_EQ(game.getGameStep(), power == POWER_DOUBLE_SCORE ? 15 : 30) << "power " << power;
        EXPECT_NE(player->getState(), DYING) << "power " << power;
        clearWorld();
    }
}

TEST_F(ContactRulesTest, PowerUpOutOfReachGivesNothing) {
    GameManager::getInstance().setGameStep(30);
    Character *player = playerAt(60, 20);
    // Three columns and three rows make about 4.24, just out of reach, while the previous test's
    // four rows straight down are within it.
    PowerUp *token = powerUpOf(POWER_DOUBLE_SCORE, 63, 23);
    EXPECT_FALSE(WorldManager::getInstance().checkCollision(token, token->getPosition()));
    EXPECT_EQ(player->getPower(), POWER_NONE);
    EXPECT_EQ(GameManager::getInstance().getGameStep(), 30);
}

TEST_F(ContactRulesTest, WallBoxRectangleIncludesItsEdges) {
    // 120 columns: a wall box is 18 columns wide; put it at (51, 10), 7 rows high.
    struct Case {
        int x, y;
        bool inside;
    };
    // Both far edges belong to the box: 51 + 18 = 69 and 10 + 7 = 17 are inside, 70 and 18 are
    // not. The point (60, 13) shows that the interior counts as well as the outline.
    const Case cases[] = {
        {51, 10, true},  {69, 17, true},  {60, 17, true},  {69, 12, true},  {60, 13, true},
        {60, 18, false}, {70, 17, false}, {50, 10, false}, {51, 9, false},
    };
    WallBox *box = new WallBox(7, 0.5);
    ASSERT_EQ(box->getWidth(), 18);
    box->setPosition(Position(51, 10));
    Character *player = playerAt(0, 0);
    for (const Case &k : cases) {
        player->setPosition(Position(k.x, k.y));
        EXPECT_EQ(WorldManager::getInstance().checkCollision(player, player->getPosition()), k.inside)
            << "player at (" << k.x << ", " << k.y << ")";
    }
    EXPECT_NE(player->getState(), DYING);
}

TEST_F(ContactRulesTest, OtherKindsNeverMatch) {
    Character *player = playerAt(60, 20);
    Bouncer *enemy = enemyAt(60, 21);
    // The match is case-sensitive: the rules look for enemy, so this spelling hides the object
    // from them.
    enemy->setType("Enemy");
    WallBox *box = new WallBox(7, 0.5);
    box->setPosition(Position(60, 20));
    Object plain;
    plain.setType("GameStart");
    plain.setPosition(Position(60, 20));
    WorldManager &world = WorldManager::getInstance();
    EXPECT_FALSE(world.checkCollision(enemy, enemy->getPosition()));
    EXPECT_FALSE(world.checkCollision(box, box->getPosition()));
    EXPECT_FALSE(world.checkCollision(&plain, plain.getPosition()));
    EXPECT_NE(player->getState(), DYING);

    // The box covers (60, 21), where the player is about to stand, and would make the last check
    // true by itself. Once removed, it is no longer the world's to delete, hence the delete at the
    // end.
    world.removeObject(box);
    enemy->setType("enemy");
    player->setPosition(Position(60, 21));
    EXPECT_FALSE(world.checkCollision(player, player->getPosition())) << "an enemy on the player is the enemy's rule";
    EXPECT_NE(player->getState(), DYING);
    delete box;
}

// The rules find the player by its type as the world keeps it: after objects
// before it have left the world, after it has changed type and back, and no
// longer once it has left.
TEST_F(ContactRulesTest, PlayerIsFoundAfterRemovalsAndRenames) {
    Object *before = new Object;
    before->setType("GameStart");
    Object *alsoBefore = new Object;
    alsoBefore->setType("WallBox");
    Character *player = playerAt(30, 20);
    player->setPower(POWER_SHIELD);
    Bouncer *enemy = enemyAt(30, 21);
    WorldManager &world = WorldManager::getInstance();
    world.removeObject(before);
    world.removeObject(alsoBefore);
    EXPECT_TRUE(world.checkCollision(enemy, enemy->getPosition()));

    player->setType("super");
    EXPECT_FALSE(world.checkCollision(enemy, enemy->getPosition()));
    player->setType("player");
    EXPECT_TRUE(world.checkCollision(enemy, enemy->getPosition()));
    world.removeObject(player);
    EXPECT_FALSE(world.checkCollision(enemy, enemy->getPosition())) << "a player out of the world is not met";
    delete before;
    delete alsoBefore;
    delete player;
}

// The walk meets the players in world order even after the first of them has
// changed type and back: it kills the first and stops at the shielded second.
TEST_F(ContactRulesTest, RenamedPlayerKeepsItsPlaceInTheWalk) {
    Character *first = playerAt(30, 20);
    Character *second = playerAt(31, 20);
    second->setPower(POWER_SHIELD);
    Bouncer *enemy = enemyAt(30, 21);
    // If coming back to the player type put it behind the second, the walk would meet the shield
    // first, stop there and leave this player alive.
    first->setType("super");
    first->setType("player");
    EXPECT_TRUE(WorldManager::getInstance().checkCollision(enemy, enemy->getPosition()));
    EXPECT_EQ(first->getState(), DYING);
}

TEST_F(ContactRulesTest, WorldWithoutPlayerYieldsFalse) {
    Bouncer *enemy = enemyAt(60, 20);
    PowerUp *token = powerUpOf(POWER_SHIELD, 60, 20);
    WorldManager &world = WorldManager::getInstance();
    EXPECT_FALSE(world.checkCollision(enemy, enemy->getPosition()));
    EXPECT_FALSE(world.checkCollision(token, token->getPosition()));
}

} // namespace
