// The enemy base and the contract every kind keeps on top of it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Block.h"
#include "Bouncer.h"
#include "Character.h"
#include "Enemy.h"
#include "EnemyProbes.h"
#include "EventCollision.h"
#include "EventKeyboard.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "LogRecords.h"
#include "ObjectListIterator.h"
#include "Rounder.h"
#include "ScreenFixture.h"
#include "StepEvent.h"
#include "TestTerminal.h"
#include "WallBox.h"
#include "WorldManager.h"
#include "WorldProbes.h"

namespace {

// Drives enemies by hand, either handing events straight to eventHandler or calling step(), and
// reads the effect from the world's count of marked objects, the interest lists and the log.
// Marked objects stay in place until a test calls world.update(), so counts are mostly taken as
// differences. The base is tried first, then the kinds in kKinds through the same helpers. The
// text below is what a base enemy's step event leaves in the log and a kind's does not.
const char kStepLine[] = "Enemy is doing step!!!";

class EnemyTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        openScreen(80);
    }

    // A player that stays where it is put: its own step is withdrawn.
    static Character *placePlayer(Position at, int power) {
        Character *player = new Character;
        player->unregisterInterest(STEP_EVENT);
        player->setPosition(at);
        // The power decides how a contact ends: under POWER_SHIELD or POWER_SUPER the enemy is
        // marked and the player left alone, under the other powers tried here the player goes to
        // DYING.
        player->setPower(power);
        return player;
    }

    static int stepLines(const std::string &log) {
        int lines = 0;
        // Counts occurrences rather than lines. Each search resumes one character past the last
        // match, so the same match is not found again.
        for (size_t at = log.find(kStepLine); at != std::string::npos; at = log.find(kStepLine, at + 1))
            lines++;
        return lines;
    }

    // Calls the handler directly, past the world's own delivery, so the result is the handler's
    // answer: 1 for an event it knows, 0 for one it ignores.
    static int sendOut(Object *object) {
        Event out;
        out.setType(OUT_EVENT);
        return object->eventHandler(&out);
    }

    // The target need not be one of the two colliding objects, which lets a test tell apart the
    // enemy that handles the event and the pair it acts on.
    static int sendCollision(Object *target, Object *first, Object *second) {
        EventCollision collision(first, second, Position());
        collision.setType(COLLISION_EVENT);
        return target->eventHandler(&collision);
    }
};

TEST_F(EnemyTest, ConstructorRegistersEachEventOnceAtThePosition) {
    Enemy *enemy = new Enemy(Position(12, -7));
    EXPECT_EQ(enemy->getType(), "Enemy");
    EXPECT_EQ(enemy->getSolidness(), SOLID_BLOCKING);
    EXPECT_EQ(enemy->getPosition().getX(), 12);
    EXPECT_EQ(enemy->getPosition().getY(), -7);
    EXPECT_EQ(enemy->getCollisionValue(), 0);
    EXPECT_EQ(enemy->getYVelocity(), 0);
    // Step interest is held by the game manager, the other two by the world manager. The exact
    // count matters: a kind adds a second entry of its own to this one.
    EXPECT_EQ(interestEntries(GameManager::getInstance(), STEP_EVENT, enemy), 1);
    EXPECT_EQ(interestEntries(WorldManager::getInstance(), COLLISION_EVENT, enemy), 1);
    EXPECT_EQ(interestEntries(WorldManager::getInstance(), OUT_EVENT, enemy), 1);
    EXPECT_TRUE(inWorld(enemy));
}

TEST_F(EnemyTest, StepEventRunsTheStepAndLogsTheStepLine) {
    Enemy *enemy = new Enemy(Position(10, 5));
    // The constructor leaves the type as "Enemy", and under that name a step passes the player by;
    // the lower-case name is what makes the contact test apply.
    enemy->setType("enemy");
    placePlayer(Position(11, 5), POWER_SHIELD);
    StepEvent step;
    EXPECT_EQ(enemy->eventHandler(&step), 1);
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 1) << "the step's contact test did not run";
    EXPECT_EQ(stepLines(dir.readLog()), 1);
}

TEST_F(EnemyTest, UnknownEventIsIgnored) {
    Enemy *enemy = new Enemy(Position(10, 30));
    enemy->setType("enemy");
    // A shielded player on the very same spot is bait: if the keyboard event ran the step by
    // mistake, the enemy would be marked and the count below would not be 0.
    placePlayer(Position(10, 30), POWER_SHIELD);
    EventKeyboard key;
    key.setType(KEYBOARD_EVENT);
    EXPECT_EQ(enemy->eventHandler(&key), 0);
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 0);
    EXPECT_EQ(enemy->getPosition().getY(), 30);
    EXPECT_EQ(stepLines(dir.readLog()), 0);
}

TEST_F(EnemyTest, OutRemovesOnlyBelowTheBottomRow) {
    const int vertical = GraphicsManager::getInstance().getVertical();
    struct Case {
        int row;
        int marked;
    };
    // The limit is strict. With vertical at 24, rows 23 and 24 stay while 25 and 64 are marked.
    const Case cases[] = {{vertical - 1, 0}, {vertical, 0}, {vertical + 1, 1}, {vertical + 40, 1}};
    for (const Case &c : cases) {
        const int before = WorldManager::getInstance().getMarkedCount();
        Enemy *enemy = new Enemy(Position(40, c.row));
        EXPECT_EQ(sendOut(enemy), 1);
        EXPECT_EQ(WorldManager::getInstance().getMarkedCount() - before, c.marked) << "row " << c.row;
    }
}

TEST_F(EnemyTest, CollisionMarksBothObjectsWhenEitherIsThePlayer) {
    struct Case {
        const char *first;
        const char *second;
        int marked;
    };
    // One "player" on either side is enough, and then both of the pair are marked. The type
    // "super" does not count as the player, so the last pair leaves no mark.
    const Case cases[] = {
        {"player", "Enemy", 2}, {"Wall", "player", 2}, {"Wall", "Enemy", 0}, {"super", "enemy", 0}};
    for (const Case &c : cases) {
        WorldManager &world = WorldManager::getInstance();
        const int before = world.getMarkedCount();
        Enemy *enemy = new Enemy(Position(40, 10));
        Object *first = new Object;
        first->setType(c.first);
        Object *second = new Object;
        second->setType(c.second);
        // The event counts as handled even where nothing is marked.
        EXPECT_EQ(sendCollision(enemy, first, second), 1);
        EXPECT_EQ(world.getMarkedCount() - before, c.marked) << c.first << " meets " << c.second;
    }
}

TEST_F(EnemyTest, StepRemovesTheEnemyOnlyWhenThePlayerIsProtected) {
    struct Case {
        int power;
        bool removed;
        int playerState;
    };
    // ENTERING is the state a new player starts in, so here it means the contact left the player
    // untouched.
    const Case cases[] = {{POWER_NONE, false, DYING},
                          {POWER_DOUBLE_SCORE, false, DYING},
                          {POWER_SHIELD, true, ENTERING},
                          {POWER_SUPER, true, ENTERING}};
    int row = 0;
    for (const Case &c : cases) {
        // Far apart rows keep each case's player out of the others' reach.
        row += 100;
        WorldManager &world = WorldManager::getInstance();
        const int before = world.getMarkedCount();
        Enemy *enemy = new Enemy(Position(10, row));
        enemy->setType("enemy");
        // With this value a player two columns and two rows away is still met: in the first case
        // the enemy is at (10, 100) and the player at (12, 102).
        enemy->setCollisionValue(2);
        Character *player = placePlayer(Position(12, row + 2), c.power);
        enemy->step();
        EXPECT_EQ(world.getMarkedCount() - before, c.removed ? 1 : 0) << "power " << c.power;
        EXPECT_EQ(player->getState(), c.playerState) << "power " << c.power;
    }
}

// Both stand on the same spot, so only the type left by the constructor can keep them from
// meeting.
TEST_F(EnemyTest, BaseTypeNeverMeetsThePlayer) {
    Enemy *enemy = new Enemy(Position(10, 5));
    Character *player = placePlayer(Position(10, 5), POWER_NONE);
    enemy->step();
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 0);
    EXPECT_EQ(player->getState(), ENTERING);
}

TEST_F(EnemyTest, MovesReturnAShiftedPositionWithoutMoving) {
    const Enemy *enemy = new Enemy(Position(20, 7));
    // Zero, forward and backward: from (20, 7) a shift of -2 gives column 18 or row 5, with the
    // other coordinate unchanged.
    const int shifts[] = {0, 3, -2};
    for (int d : shifts) {
        EXPECT_EQ(enemy->moveDX(d).getX(), 20 + d) << "moveDX(" << d << ")";
        EXPECT_EQ(enemy->moveDX(d).getY(), 7) << "moveDX(" << d << ")";
        EXPECT_EQ(enemy->moveDY(d).getX(), 20) << "moveDY(" << d << ")";
        EXPECT_EQ(enemy->moveDY(d).getY(), 7 + d) << "moveDY(" << d << ")";
    }
    EXPECT_EQ(enemy->getPosition().getX(), 20);
    EXPECT_EQ(enemy->getPosition().getY(), 7);
}

// The kinds, each built as the factory builds it.
struct Kind {
    const char *name;
    // Builds a new object at each call, since some tests need two of the same kind, one to destroy
    // and one to keep.
    std::function<Enemy *()> make;
};
// The five tests below loop over this table, so a kind added here comes under the whole contract.
const Kind kKinds[] = {
    {"Bouncer", [] { return new Bouncer(Position(36, 5), 2); }},
    {"Rounder", [] { return new Rounder(Position(36, 5), 2, 1); }},
    {"Block", [] { return new Block(true, 1.0f); }},
    {"WallBox", [] { return new WallBox(7, 0.5f); }},
};

// One entry comes from the base constructor and one from the kind's own, so each name also has to
// be given up twice when the object goes.
TEST_F(EnemyTest, KindsRegisterEachEventTwice) {
    for (const Kind &kind : kKinds) {
        Enemy *enemy = kind.make();
        EXPECT_EQ(interestEntries(GameManager::getInstance(), STEP_EVENT, enemy), 2) << kind.name;
        EXPECT_EQ(interestEntries(WorldManager::getInstance(), COLLISION_EVENT, enemy), 2) << kind.name;
        EXPECT_EQ(interestEntries(WorldManager::getInstance(), OUT_EVENT, enemy), 2) << kind.name;
    }
}

TEST_F(EnemyTest, KindsDispatchLikeTheBaseWithoutTheStepLine) {
    const int vertical = GraphicsManager::getInstance().getVertical();
    WorldManager &world = WorldManager::getInstance();
    for (const Kind &kind : kKinds) {
        Enemy *enemy = kind.make();
        StepEvent step;
        EXPECT_EQ(enemy->eventHandler(&step), 1) << kind.name;
        EventKeyboard key;
        key.setType(KEYBOARD_EVENT);
        EXPECT_EQ(enemy->eventHandler(&key), 0) << kind.name;

        // The position is set and the count taken after the step above, so neither a move nor a
        // mark made by that step can blur the result.
        enemy->setPosition(Position(40, vertical));
        int before = world.getMarkedCount();
        EXPECT_EQ(sendOut(enemy), 1) << kind.name;
        EXPECT_EQ(world.getMarkedCount(), before) << kind.name << " left on the bottom row";
        enemy->setPosition(Position(40, vertical + 1));
        EXPECT_EQ(sendOut(enemy), 1) << kind.name;
        EXPECT_EQ(world.getMarkedCount(), before + 1) << kind.name << " stayed below the screen";
    }
    EXPECT_EQ(stepLines(dir.readLog()), 0);
}

// Here the kinds depart from the base, which marks both objects of such a pair. The player is
// tried on either side, and the event still counts as handled.
TEST_F(EnemyTest, KindsIgnoreCollisionsWithThePlayer) {
    Object *player = new Object;
    player->setType("player");
    for (const Kind &kind : kKinds) {
        Enemy *enemy = kind.make();
        EXPECT_EQ(sendCollision(enemy, player, enemy), 1) << kind.name;
        EXPECT_EQ(sendCollision(enemy, enemy, player), 1) << kind.name;
    }
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 0);
}

TEST_F(EnemyTest, DestroyedKindLeavesEveryListAndTheWorld) {
    // The kind takes itself out of the world before the base does, so the base's
    // attempt finds nothing: one such record is part of every kind's end.
    const std::string missing = "Error: Error: no such object to be removed in the list";
    WorldManager &world = WorldManager::getInstance();
    for (const Kind &kind : kKinds) {
        Enemy *doomed = kind.make();
        // A second object of the same kind shows that removal goes by object: its entries under
        // the same event names must outlast the other's.
        Enemy *survivor = kind.make();
        world.markForDelete(doomed);
        const int before = countMessage(logMessages(dir.readLog()), missing);
        world.update();
        EXPECT_EQ(countMessage(logMessages(dir.readLog()), missing) - before, 1) << kind.name;
        // The update has deleted the object, so from here on the pointer is only an address to
        // look for and must not be dereferenced.
        EXPECT_EQ(entriesAnywhere(doomed), 0) << kind.name;
        EXPECT_FALSE(inWorld(doomed)) << kind.name;
        EXPECT_EQ(interestEntries(GameManager::getInstance(), STEP_EVENT, survivor), 2) << kind.name;
        EXPECT_EQ(interestEntries(world, COLLISION_EVENT, survivor), 2) << kind.name;
        EXPECT_EQ(interestEntries(world, OUT_EVENT, survivor), 2) << kind.name;
        EXPECT_TRUE(inWorld(survivor)) << kind.name;
    }
}

// The end of a kind in the order of its calls: its own three names given up
// as step, out, collision, then out of the world, then the base's three in
// the same order, and the object's own removal finding nothing.
TEST_F(EnemyTest, DestroyedKindGivesUpItsNamesInOrderAroundLeavingTheWorld) {
    // The sequence follows from C++ destruction order: the kind's destructor body runs before the
    // base's, and the base's before that of Object.
    const std::vector<std::string> expected = {STEP_EVENT, OUT_EVENT, COLLISION_EVENT, "left the world",
                                               STEP_EVENT, OUT_EVENT, COLLISION_EVENT, "not in the world"};
    WorldManager &world = WorldManager::getInstance();
    for (const Kind &kind : kKinds) {
        Enemy *doomed = kind.make();
        kind.make(); // so that the world is not left empty
        world.markForDelete(doomed);
        // Records written while building and marking are skipped by starting at this index.
        const size_t before = logMessages(dir.readLog()).size();
        world.update();
        const std::vector<std::string> records = logMessages(dir.readLog());
        std::vector<std::string> trace;
        for (size_t i = before; i < records.size(); i++) {
            const std::string &r = records[i];
            // Taking an object off an interest list also logs a "Removing object" record, directly
            // followed by a "REMOVED:" one. Only a removal without that follower is the object
            // leaving the world; without this check each name given up would add a false entry to
            // the trace.
            const bool nextIsRegistry = i + 1 < records.size() && records[i + 1].rfind("REMOVED:", 0) == 0;
            // A match at position 0 is a prefix test. The name is cut from after "event_name is ",
            // which is 14 characters long, up to the next comma.
            if (r.rfind("REMOVED:", 0) == 0)
                trace.push_back(r.substr(r.find("event_name is ") + 14, r.find(',', r.find("event_name")) -
                                                                           r.find("event_name is ") - 14));
            else if (r.rfind("Removing object then count", 0) == 0 && !nextIsRegistry)
                trace.push_back("left the world");
            else if (r == "Error: Error: no such object to be removed in the list")
                trace.push_back("not in the world");
        }
        EXPECT_EQ(trace, expected) << kind.name;
    }
}

} // namespace
