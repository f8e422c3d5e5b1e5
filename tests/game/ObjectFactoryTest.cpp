// The spawner: when the player comes, what each window creates from its random
// picks, how the timer is pushed, and that every window fires once a cycle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Block.h"
#include "Bouncer.h"
#include "Character.h"
#include "Event.h"
#include "GameManager.h"
#include "ObjectFactory.h"
#include "ObjectListIterator.h"
#include "PowerUp.h"
#include "Rounder.h"
#include "ScriptedPicks.h"
#include "TestTerminal.h"
#include "WallBox.h"
#include "WorldManager.h"

namespace {

// One line for every object of the world but the factory, in world order,
// with what the picks decide: side and speed, sweep, height, power, column.
std::string describe(Object *o) {
    std::ostringstream text;
    const Position at = o->getPosition();
    if (dynamic_cast<Character *>(o) != nullptr)
        text << "player";
    else if (Block *b = dynamic_cast<Block *>(o))
        text << "block " << (b->getExtendsRight() ? "left" : "right") << " @" << b->getYVelocity();
    else if (Bouncer *b = dynamic_cast<Bouncer *>(o))
        text << "bouncer dx" << b->getDx() << " at " << at.getX() << "," << at.getY();
    else if (Rounder *r = dynamic_cast<Rounder *>(o))
        text << "rounder dx" << r->getDx() << " dy" << r->getDy() << " at " << at.getX() << "," << at.getY();
    else if (WallBox *w = dynamic_cast<WallBox *>(o))
        text << "box h" << w->getHeight() << " @" << w->getYVelocity();
    else if (PowerUp *p = dynamic_cast<PowerUp *>(o))
        text << "power-up " << p->getPower() << " at " << at.getX();
    else
        text << "other '" << o->getType() << "'";
    return text.str();
}

// Describes the world's objects in their order there, leaving out the factory so that the expected
// lists hold only what it made. An object of an unexpected class still appears, as "other" with
// its type, and so fails the comparison.
std::vector<std::string> spawned() {
    std::vector<std::string> made;
    ObjectList all = WorldManager::getInstance().getAllObjects();
    for (ObjectListIterator it(&all); !it.isDone(); it.next())
        if (dynamic_cast<ObjectFactory *>(it.currentObject()) == nullptr)
            made.push_back(describe(it.currentObject()));
    return made;
}

int players() {
    int n = 0;
    for (const std::string &made : spawned())
        n += made == "player" ? 1 : 0;
    return n;
}

// The first timer value of each spawning window. A window is six values wide, 120 to 125 for the
// first one, and EveryWindowFiresOncePerCycleInOrder relies on that width to name the window a
// step fell in.
const int kWindows[] = {120, 200, 280, 360, 420};

class ObjectFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(term.startScreen()); }

    // Deleted, not only taken out of the list: each case's objects are its own.
    void clearWorld() { WorldManager::getInstance().reset(); }

    // Counts how often o stands in the step event's lists, so a double registration shows as 2.
    // The pointer is only compared, never followed, which lets a caller pass the address of a
    // factory it has deleted.
    int stepRegistrations(const Object *o) {
        const GameManager &game = GameManager::getInstance();
        int n = 0;
        for (int slot = 0; slot < game.getEventCount(); slot++)
            if (game.getEventName(slot) == STEP_EVENT)
                for (ObjectListIterator it(game.getEventList(slot)); !it.isDone(); it.next())
                    n += it.currentObject() == o ? 1 : 0;
        return n;
    }

    TestTerminal term{80, 24};
};

TEST_F(ObjectFactoryTest, StartsWaitingForThePlayerRegisteredForStepsOnce) {
    ObjectFactory *factory = new ObjectFactory;
    EXPECT_EQ(factory->getTimer(), -300);
    EXPECT_FALSE(factory->getPlayerCreated());
    EXPECT_EQ(factory->getType(), "");
    EXPECT_EQ(stepRegistrations(factory), 1);
    EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 1);
    delete factory;
    EXPECT_EQ(stepRegistrations(factory), 0);
}

TEST_F(ObjectFactoryTest, IgnoresEventsOtherThanSteps) {
    ObjectFactory factory;
    Event other;
    other.setType(KEYBOARD_EVENT);
    EXPECT_EQ(factory.eventHandler(&other), 0);
    EXPECT_EQ(factory.getTimer(), -300);
    // The same plain Event counts once its type is the step's: the handler goes by the type
    // string, not by the event's class.
    other.setType(STEP_EVENT);
    EXPECT_EQ(factory.eventHandler(&other), 1);
    EXPECT_EQ(factory.getTimer(), -299);
}

TEST_F(ObjectFactoryTest, PlayerComesOnThe300thStepAndTheFirstWaveOnThe410th) {
    // Drawn in order by the first wave: 1 picks a block, 0 its left side, 0 the speed 0.5, 4 the
    // power-up's column and 0 its power. The box's height takes no pick.
    ScriptedPicks picks({1, 0, 0, 4, 0});
    ObjectFactory factory;
    for (int i = 1; i < 300; i++)
        factory.step();
    EXPECT_EQ(factory.getTimer(), -1);
    EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 1) << "nothing before the 300th step";
    factory.step();
    EXPECT_EQ(spawned(), std::vector<std::string>{"player"});
    EXPECT_TRUE(factory.getPlayerCreated());
    // The player's step moves the timer on from 0 to 10, so the first window at 120 is 110 steps
    // away, on step 410, not 120.
    EXPECT_EQ(factory.getTimer(), 10);
    for (int i = 301; i < 410; i++)
        factory.step();
    EXPECT_EQ(factory.getTimer(), 119);
    EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 2) << "the factory and the player only";
    factory.step();
    EXPECT_EQ(factory.getTimer(), 126) << "the first wave always spawns exactly once";
    EXPECT_EQ(spawned().size(), 4u) << "the player, a block, a box and a power-up";
    EXPECT_EQ(picks.left(), 0u);
}

TEST_F(ObjectFactoryTest, TimerValuesOutsideTheWindowsDoNothing) {
    // No picks scripted: a window that drew one would fail the test.
    ScriptedPicks none({});
    // The values just before and just after each window, plus one far beyond the last and one
    // still below 0. The step adds 1 before it looks for a window, so 118 tests 119 and 125 tests
    // 126.
    const int outside[] = {118, 125, 198, 205, 278, 285, 358, 365, 418, 425, 500, -5};
    for (int start : outside) {
        ObjectFactory factory;
        factory.setTimer(start);
        factory.step();
        EXPECT_EQ(factory.getTimer(), start + 1) << "timer " << start + 1;
        EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 1) << "timer " << start + 1;
    }
}

// The picks are the raw numbers drawn, in order; the factory reduces each with
// the remainder, but for the box wave's one unreduced test for 0. On an 80
// column screen enemies spawn at column 36, row -30; power-ups at column 36 +
// the first pick of the two they draw.
TEST_F(ObjectFactoryTest, EachWindowSpawnsWhatItsPicksSay) {
    // The timer is the value the step under test reaches, not the one set before it. The list made
    // is in world order, and timerAfter includes what the spawns add or reset.
    struct Case {
        const char *name;
        int timer;
        std::vector<long> picks;
        std::vector<std::string> made;
        int timerAfter;
    };
    // A block, bouncer or rounder pushes the timer by 6, a first-wave box or power-up by nothing:
    // 200 with a block and a bouncer ends at 212. In the rounder case at 125, 2 and 4 are even, so
    // no block and no bouncer; 5 leaves 2 for dx3, 1 gives dy2, 9 the column 45 and 4 leaves 1 for
    // the power. In the box wave the second draw for 280 is the 0 that brings the box; for 285 the
    // fourth draw, 2, is the unreduced one and brings none.
    const Case cases[] = {
        {"first wave, a block", 120, {1, 1, 2, 4, 5}, {"block right @1.5", "box h20 @0.5", "power-up 2 at 40"}, 126},
        {"first wave, a bouncer", 120, {0, 3, 1, 0, 0}, {"bouncer dx2 at 36,-30", "box h20 @0.5", "power-up 0 at 36"},
         126},
        {"first wave, a rounder, at the window's last timer",
         125,
         {2, 4, 5, 1, 9, 4},
         {"rounder dx3 dy2 at 36,-30", "box h20 @0.5", "power-up 1 at 45"},
         131},
        {"enemy wave, a block and a bouncer", 200, {1, 0, 0, 1, 2}, {"block left @0.5", "bouncer dx3 at 36,-30"}, 212},
        {"enemy wave, a rounder alone", 360, {0, 0, 2, 0}, {"rounder dx3 dy1 at 36,-30"}, 366},
        {"box wave, the rare zero: the box resets the timer before the bouncer",
         280,
         {0, 0, 1, 1, 0},
         {"box h14 @0.5", "bouncer dx1 at 36,-30"},
         6},
        {"box wave, an even number is not zero",
         285,
         {3, 0, 2, 2, 0, 1, 1},
         {"block left @1.5", "rounder dx2 dy2 at 36,-30"},
         297},
        {"end of cycle, a wall box", 420, {4, 5}, {"box h21 @0.5"}, 0},
        {"end of cycle, back to the start", 423, {7}, {}, 0},
    };
    for (const Case &c : cases) {
        ScriptedPicks picks(c.picks);
        ObjectFactory *factory = new ObjectFactory;
        // One below the window value, since the step counts up first. Starting this late also
        // skips the player's arrival, so no "player" appears in the expected lists.
        factory->setTimer(c.timer - 1);
        factory->step();
        EXPECT_EQ(spawned(), c.made) << c.name;
        EXPECT_EQ(factory->getTimer(), c.timerAfter) << c.name;
        EXPECT_EQ(picks.left(), 0u) << c.name << ": fewer picks than scripted";
        // The world is walked through a list of its own, taken before the first delete. The
        // factory is among the objects deleted, so the next case starts without it.
        const ObjectList all = WorldManager::getInstance().getAllObjects();
        for (ObjectListIterator it(&all); !it.isDone(); it.next())
            delete it.currentObject();
    }
}

TEST_F(ObjectFactoryTest, EveryWindowFiresOncePerCycleInOrder) {
    for (unsigned seed = 1; seed <= 5; seed++) {
        // A fixed seed for each run keeps the draws repeatable, so a failure can be reproduced
        // from the seed in its message.
        srandom(seed);
        ObjectFactory *factory = new ObjectFactory;
        for (int i = 0; i < 300; i++)
            factory->step();
        ASSERT_EQ(factory->getTimer(), 10);
        for (int cycle = 0; cycle < 4; cycle++) {
            std::vector<int> fired;
            // A cycle ends when the window at 420 has fired; the limit of 1000 steps keeps a timer
            // that never gets there from hanging the test.
            for (int i = 0; i < 1000 && (fired.empty() || fired.back() != 420); i++) {
                const int reached = factory->getTimer() + 1;
                const int objects = WorldManager::getInstance().getObjectCount();
                factory->step();
                // A quiet step only adds 1 to the timer and leaves the object count alone.
                // Anything else counts as firing, so a spawn without a push and a push without a
                // spawn are both noticed.
                if (factory->getTimer() == reached && WorldManager::getInstance().getObjectCount() == objects)
                    continue;
                // Stays -1 if something happened outside every window, which then shows up in the
                // list and fails the comparison. A window firing twice would appear there twice.
                int window = -1;
                for (int first : kWindows)
                    if (reached >= first && reached < first + 6)
                        window = first;
                fired.push_back(window);
            }
            EXPECT_EQ(fired, std::vector<int>(std::begin(kWindows), std::end(kWindows)))
                << "seed " << seed << ", cycle " << cycle + 1;
            EXPECT_EQ(factory->getTimer(), 0) << "the cycle ends with the timer back at 0";
        }
        // The timer returns to 0 at the end of each cycle, the value at which the player first
        // came, yet no second player may follow.
        EXPECT_EQ(players(), 1) << "seed " << seed << ": one player per game";
        // The factory goes with the world.
        clearWorld();
    }
}

} // namespace
