// The spawner: when the player comes, what each window creates from its random
// picks, how the timer is pushed, and that every window fires once a cycle.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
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
#include "TestTerminal.h"
#include "WallBox.h"
#include "WorldManager.h"

namespace {

// What the world holds, by class, with the attributes the picks decide.
struct Census {
    int players = 0;
    std::vector<std::string> blocks;
    std::vector<int> bouncers;
    std::vector<std::string> rounders;
    std::vector<int> boxHeights;
    std::vector<int> powerUps;

    bool operator==(const Census &o) const {
        return players == o.players && blocks == o.blocks && bouncers == o.bouncers && rounders == o.rounders &&
               boxHeights == o.boxHeights && powerUps == o.powerUps;
    }
};

std::ostream &operator<<(std::ostream &out, const Census &c) {
    out << "{players " << c.players << ", blocks";
    for (const std::string &b : c.blocks)
        out << " " << b;
    out << ", bouncers";
    for (int dx : c.bouncers)
        out << " dx" << dx;
    out << ", rounders";
    for (const std::string &r : c.rounders)
        out << " " << r;
    out << ", boxes";
    for (int h : c.boxHeights)
        out << " h" << h;
    out << ", power-ups";
    for (int p : c.powerUps)
        out << " p" << p;
    return out << "}";
}

std::string blockText(bool onRight, float speed) {
    std::ostringstream text;
    text << (onRight ? "right" : "left") << "@" << speed;
    return text.str();
}

std::string rounderText(int dx, int dy) { return "dx" + std::to_string(dx) + "dy" + std::to_string(dy); }

Census takeCensus() {
    Census c;
    ObjectList all = WorldManager::getInstance().getAllObjects();
    for (ObjectListIterator it(&all); !it.isDone(); it.next()) {
        Object *o = it.currentObject();
        if (dynamic_cast<Character *>(o) != nullptr)
            c.players++;
        if (Block *b = dynamic_cast<Block *>(o)) {
            EXPECT_EQ(b->getType(), "enemy");
            c.blocks.push_back(blockText(!b->getExtendsRight(), b->getYVelocity()));
        }
        if (Bouncer *b = dynamic_cast<Bouncer *>(o)) {
            EXPECT_EQ(b->getPosition().getX(), 36) << "spawn column H/3 + 10";
            EXPECT_EQ(b->getPosition().getY(), -30);
            c.bouncers.push_back(b->getDx());
        }
        if (Rounder *r = dynamic_cast<Rounder *>(o)) {
            EXPECT_EQ(r->getPosition().getX(), 36) << "spawn column H/3 + 10";
            EXPECT_EQ(r->getPosition().getY(), -30);
            c.rounders.push_back(rounderText(r->getDx(), r->getDy()));
        }
        if (WallBox *w = dynamic_cast<WallBox *>(o)) {
            EXPECT_EQ(w->getYVelocity(), 0.5f);
            c.boxHeights.push_back(w->getHeight());
        }
        if (PowerUp *p = dynamic_cast<PowerUp *>(o))
            c.powerUps.push_back(p->getPower());
    }
    return c;
}

// The picks replayed from the same generator state: each spawn consumes its
// own random() calls, in the order the factory makes them.
struct Replay {
    Census made;
    int timer;

    long r() { return random(); }
    void block() {
        const bool onRight = r() % 2 != 0;
        const int magnitude = static_cast<int>(r() % 3) + 1;
        made.blocks.push_back(blockText(onRight, magnitude * 0.5f));
        timer += 6;
    }
    void bouncer() {
        made.bouncers.push_back(static_cast<int>(r() % 3) + 1);
        timer += 6;
    }
    void rounder() {
        const int dx = static_cast<int>(r() % 3) + 1;
        const int dy = static_cast<int>(r() % 2) + 1;
        made.rounders.push_back(rounderText(dx, dy));
        timer += 6;
    }
    void wallBox() {
        made.boxHeights.push_back((static_cast<int>(r() % 3) + 1) * 7);
        timer = 0;
    }
    void powerUp() {
        r();
        made.powerUps.push_back(static_cast<int>(r() % 3));
    }
    void bouncerOrRounder() {
        if (r() % 2 != 0)
            bouncer();
        else
            rounder();
    }

    void window(int first) {
        if (first == 120) {
            if (r() % 2 != 0)
                block();
            else if (r() % 2 == 1)
                bouncer();
            else
                rounder();
            made.boxHeights.push_back(20);
            powerUp();
        } else if (first == 200 || first == 360) {
            if (r() % 2 != 0)
                block();
            bouncerOrRounder();
        } else if (first == 280) {
            if (r() % 2 != 0)
                block();
            if (r() == 0)
                wallBox();
            bouncerOrRounder();
        } else if (r() % 4 == 0) {
            wallBox();
        } else {
            timer = 0;
        }
    }
};

const int kWindows[] = {120, 200, 280, 360, 420};

class ObjectFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(term.startScreen()); }

    void clearWorld() {
        WorldManager &world = WorldManager::getInstance();
        ObjectList all = world.getAllObjects();
        for (ObjectListIterator it(&all); !it.isDone(); it.next())
            world.removeObject(it.currentObject());
    }

    int stepRegistrations(const Object *o) {
        const GameManager &game = GameManager::getInstance();
        int n = 0;
        for (int slot = 0; slot < game.getEventCount(); slot++)
            if (game.getEventName(slot) == "__step__")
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
    other.setType("__keyboard__");
    EXPECT_EQ(factory.eventHandler(&other), 0);
    EXPECT_EQ(factory.getTimer(), -300);
    other.setType("__step__");
    EXPECT_EQ(factory.eventHandler(&other), 1);
    EXPECT_EQ(factory.getTimer(), -299);
}

TEST_F(ObjectFactoryTest, PlayerComesOnThe300thStepAndTheFirstWaveOnThe410th) {
    srandom(7);
    ObjectFactory factory;
    for (int i = 1; i < 300; i++)
        factory.step();
    EXPECT_EQ(factory.getTimer(), -1);
    EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 1) << "nothing before the 300th step";
    factory.step();
    EXPECT_EQ(takeCensus().players, 1);
    EXPECT_TRUE(factory.getPlayerCreated());
    EXPECT_EQ(factory.getTimer(), 10);
    for (int i = 301; i < 410; i++)
        factory.step();
    EXPECT_EQ(factory.getTimer(), 119);
    EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 2) << "the factory and the player only";
    factory.step();
    EXPECT_EQ(factory.getTimer(), 126) << "the first wave always spawns exactly once";
    EXPECT_EQ(takeCensus().powerUps.size(), 1u);
}

TEST_F(ObjectFactoryTest, TimerValuesOutsideTheWindowsDoNothing) {
    const int outside[] = {118, 125, 198, 205, 278, 285, 358, 365, 418, 425, 500, -5};
    for (int start : outside) {
        srandom(3);
        const long first = random();
        srandom(3);
        ObjectFactory factory;
        factory.setTimer(start);
        factory.step();
        EXPECT_EQ(factory.getTimer(), start + 1) << "timer " << start + 1;
        EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 1) << "timer " << start + 1;
        EXPECT_EQ(random(), first) << "timer " << start + 1 << " drew a random number";
    }
}

TEST_F(ObjectFactoryTest, EachWindowSpawnsWhatItsPicksSay) {
    struct Seen {
        bool block = false, noBlock = false, bouncer = false, rounder = false, endBox = false, endPlain = false;
    } seen;
    for (int first : kWindows) {
        for (int offset : {0, 5}) {
            for (unsigned seed = 1; seed <= 40; seed++) {
                ObjectFactory *factory = new ObjectFactory;
                const int start = first + offset - 1;
                factory->setTimer(start);
                srandom(seed);
                factory->step();
                const long nextAfterFactory = random();
                const Census made = takeCensus();

                srandom(seed);
                Replay replay{Census(), start + 1};
                replay.window(first);
                const long nextAfterReplay = random();

                const std::string row = "window " + std::to_string(first) + ", timer " +
                                        std::to_string(start + 1) + ", seed " + std::to_string(seed);
                EXPECT_EQ(made, replay.made) << row;
                EXPECT_EQ(factory->getTimer(), replay.timer) << row;
                EXPECT_EQ(nextAfterFactory, nextAfterReplay) << row << ": a different number of random picks";
                if (first != 420) {
                    EXPECT_EQ(made.blocks.size() + made.bouncers.size() + made.rounders.size(),
                              first == 120 ? 1u : made.blocks.size() + 1)
                        << row << ": a bouncer or a rounder always comes, a block only instead of one at 120";
                }
                (made.blocks.empty() ? seen.noBlock : seen.block) = true;
                seen.bouncer = seen.bouncer || !made.bouncers.empty();
                seen.rounder = seen.rounder || !made.rounders.empty();
                if (first == 420)
                    (made.boxHeights.empty() ? seen.endPlain : seen.endBox) = true;
                clearWorld();
            }
        }
    }
    EXPECT_TRUE(seen.block && seen.noBlock && seen.bouncer && seen.rounder && seen.endBox && seen.endPlain)
        << "the seeds do not reach every branch";
}

TEST_F(ObjectFactoryTest, FirstWindowPushesTheTimerTo126WhateverThePick) {
    for (unsigned seed = 1; seed <= 20; seed++) {
        srandom(seed);
        ObjectFactory factory;
        factory.setTimer(119);
        factory.step();
        EXPECT_EQ(factory.getTimer(), 126) << "seed " << seed;
        std::vector<std::string> order;
        ObjectList all = WorldManager::getInstance().getAllObjects();
        for (ObjectListIterator it(&all); !it.isDone(); it.next())
            order.push_back(it.currentObject()->getType());
        EXPECT_EQ(order, (std::vector<std::string>{"", "enemy", "WallBox", "powerup"}))
            << "seed " << seed << ": the enemy, then the box, then the power-up";
        factory.step();
        EXPECT_EQ(factory.getTimer(), 127) << "seed " << seed << ": 126 does nothing";
        clearWorld();
    }
}

#ifdef __GLIBC__
// glibc's random() is an additive generator over a table that follows a header
// word encoding the rear index; the front index is three ahead. Setting one
// table word makes the second output after seeding 0, which no seed would do
// in any reasonable search.
void seedSecondPickZero(unsigned seed, char *state, size_t size) {
    initstate(seed, state, size);
    int32_t header;
    std::memcpy(&header, state, sizeof header);
    int32_t table[31];
    std::memcpy(table, state + sizeof header, sizeof table);
    const int rear = header / 5;
    const int front = (rear + 3) % 31;
    const uint32_t other = static_cast<uint32_t>(table[(rear + 1) % 31]);
    const uint32_t cancel = 0u - other;
    std::memcpy(&table[(front + 1) % 31], &cancel, sizeof cancel);
    std::memcpy(state + sizeof header, table, sizeof table);
}

TEST_F(ObjectFactoryTest, RareZeroPickBringsAWallBoxAndTheEnemyStillFollows) {
    // setstate writes the running position into the buffer it leaves, so the
    // factory and the replay each get an untouched copy of their own.
    alignas(int32_t) static char peek[128];
    alignas(int32_t) static char forFactory[128];
    alignas(int32_t) static char forReplay[128];
    unsigned seed = 1;
    for (;; seed++) {
        seedSecondPickZero(seed, peek, sizeof peek);
        std::memcpy(forFactory, peek, sizeof peek);
        std::memcpy(forReplay, peek, sizeof peek);
        const long first = random();
        const long second = random();
        ASSERT_EQ(second, 0) << "the generator does not have the expected layout";
        if (first % 2 == 0)
            break;
    }
    setstate(forFactory);

    ObjectFactory factory;
    factory.setTimer(279);
    factory.step();
    const Census made = takeCensus();

    setstate(forReplay);
    Replay replay{Census(), 280};
    replay.window(280);

    ASSERT_EQ(made.boxHeights.size(), 1u) << "seed " << seed;
    EXPECT_EQ(made, replay.made) << "seed " << seed;
    EXPECT_EQ(factory.getTimer(), 6) << "the reset to 0 comes before the bouncer or rounder adds 6";
    EXPECT_TRUE(made.blocks.empty());
}
#endif

TEST_F(ObjectFactoryTest, EveryWindowFiresOncePerCycleInOrder) {
    for (unsigned seed = 1; seed <= 5; seed++) {
        srandom(seed);
        ObjectFactory *factory = new ObjectFactory;
        for (int i = 0; i < 300; i++)
            factory->step();
        ASSERT_EQ(factory->getTimer(), 10);
        for (int cycle = 0; cycle < 4; cycle++) {
            std::vector<int> fired;
            for (int i = 0; i < 1000 && (fired.empty() || fired.back() != 420); i++) {
                const int reached = factory->getTimer() + 1;
                const int objects = WorldManager::getInstance().getObjectCount();
                factory->step();
                if (factory->getTimer() == reached && WorldManager::getInstance().getObjectCount() == objects)
                    continue;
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
        EXPECT_EQ(takeCensus().players, 1) << "seed " << seed << ": one player per game";
        clearWorld();
        delete factory;
    }
}

} // namespace
