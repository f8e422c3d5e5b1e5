// The world: who owns which names, deferred deletion and what destructors may
// do during it, the records of every update, the movement and drawing passes,
// and OUT_EVENT keeping the world bounded.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Event.h"
#include "LogManager.h"
#include "LogFixture.h"
#include "LogRecords.h"
#include "Object.h"
#include "ObjectListIterator.h"
#include "TestTerminal.h"
#include "WorldManager.h"
#include "WorldProbes.h"

namespace {

using Records = std::vector<std::string>;

// Counts its own destruction and may act from its destructor.
class Doomed : public Object {
public:
    explicit Doomed(int &initDeaths) : deaths(initDeaths) {}
    ~Doomed() override {
        deaths++;
        if (victim != nullptr)
            WorldManager::getInstance().markForDelete(victim);
        if (spawnOnDeath)
            spawned = new Object;
        if (onDeath)
            onDeath();
    }
    int &deaths;
    std::function<void()> onDeath;
    Object *victim = nullptr;
    bool spawnOnDeath = false;
    static Object *spawned;
};
Object *Doomed::spawned = nullptr;

// Notes every event and every draw; marks itself when OUT_EVENT finds it
// below its own bottom row.
class Probe : public Object {
public:
    explicit Probe(std::vector<const Probe *> *initDrawLog = nullptr, int initBottomRow = 1000)
        : drawLog(initDrawLog), bottomRow(initBottomRow) {}
    int eventHandler(Event *event) override {
        received.push_back(event->getType());
        if (event->getType() == OUT_EVENT && getPosition().getY() > bottomRow)
            WorldManager::getInstance().markForDelete(this);
        return 1;
    }
    void draw() override {
        if (drawLog != nullptr)
            drawLog->push_back(this);
    }
    std::vector<const Probe *> *drawLog;
    int bottomRow;
    std::vector<std::string> received;
};

class WorldLog : public LogFixture {
protected:
    WorldManager &world = WorldManager::getInstance();
};

} // namespace

TEST(WorldManager, OwnsEveryNameButTheStep) {
    struct Case {
        std::string name;
        bool owned;
    };
    const Case cases[] = {{STEP_EVENT, false}, {OUT_EVENT, true},      {COLLISION_EVENT, true},
                          {KEYBOARD_EVENT, true}, {MOUSE_EVENT, true}, {"anything", true}};
    for (const Case &c : cases)
        EXPECT_EQ(c.owned, WorldManager::getInstance().isValid(c.name)) << c.name;
}

TEST_F(WorldLog, EmptyWorldUpdateWritesItsTwoRecordsAndNothingElse) {
    mark();
    world.update();
    world.draw();
    EXPECT_EQ((Records{"deletion member 0", "update member 0"}), recordsSinceMark());
}

TEST_F(WorldLog, InsertAndRemoveAnswerForPresentAndMissingObjects) {
    Object *object = new Object;
    mark();
    EXPECT_EQ(0, world.insertObject(object));
    EXPECT_EQ(1, world.getObjectCount());
    EXPECT_EQ(1, world.removeObject(object));
    EXPECT_EQ(0, world.removeObject(object));
    Object other;
    EXPECT_EQ(-1, world.removeObject(object));
    EXPECT_EQ((Records{"Removing object then count = 0.", "ObjectList is empty.",
                       "Error: Error: no such object to be removed in the list"}),
              recordsSinceMark());
    delete object;
}

TEST_F(WorldLog, MarkingTwiceDeletesOnceAndTheSecondMarkIsSilent) {
    int deaths = 0;
    new Object;
    Doomed *doomed = new Doomed(deaths);
    mark();
    EXPECT_EQ(0, world.markForDelete(doomed));
    EXPECT_EQ(0, world.markForDelete(doomed));
    EXPECT_EQ(Records{"deletion member 1"}, recordsSinceMark());

    mark();
    world.update();
    EXPECT_EQ(1, deaths);
    EXPECT_EQ(0, world.getMarkedCount());
    EXPECT_FALSE(inWorld(doomed));
    EXPECT_EQ((Records{"deletion member 1", "Removing object then count = 1.", "update member 1"}),
              recordsSinceMark());
}

TEST_F(WorldLog, DestructorMayMarkAnotherAndCreateNewObjectsDuringTheDeletionPass) {
    int deaths = 0;
    Doomed *first = new Doomed(deaths);
    Doomed *second = new Doomed(deaths);
    first->victim = second;
    second->spawnOnDeath = true;
    world.markForDelete(first);
    world.update();

    EXPECT_EQ(2, deaths);
    EXPECT_EQ(0, world.getMarkedCount());
    ASSERT_NE(nullptr, Doomed::spawned);
    EXPECT_TRUE(inWorld(Doomed::spawned));
    EXPECT_EQ(1, world.getObjectCount());
}

// The new object is the size of the deleted one, so the allocator is likely
// to hand it the same address; under ASan the old mark is a use after free.
TEST_F(WorldLog, ObjectDeletedAfterItsMarkLeavesNoMarkForTheNextUpdate) {
    int oldDeaths = 0;
    int newDeaths = 0;
    Doomed *marked = new Doomed(oldDeaths);
    world.markForDelete(marked);
    delete marked;
    EXPECT_EQ(0, world.getMarkedCount());

    Doomed *successor = new Doomed(newDeaths);
    mark();
    world.update();
    EXPECT_EQ(1, oldDeaths);
    EXPECT_EQ(0, newDeaths);
    EXPECT_EQ(1, world.getObjectCount());
    EXPECT_EQ((Records{"deletion member 0", "update member 1"}), recordsSinceMark());
    delete successor;
}

// A destructor that deletes a marked object itself takes its mark too, and
// the deletion pass goes on with the marks that are left.
TEST_F(WorldLog, DestructorThatDeletesAMarkedObjectLeavesTheRestOfThePassIntact) {
    int deaths = 0;
    Doomed *first = new Doomed(deaths);
    Doomed *second = new Doomed(deaths);
    Doomed *third = new Doomed(deaths);
    first->onDeath = [second] { delete second; };
    world.markForDelete(first);
    world.markForDelete(second);
    world.markForDelete(third);
    world.update();
    EXPECT_EQ(3, deaths);
    EXPECT_EQ(0, world.getMarkedCount());
    EXPECT_EQ(0, world.getObjectCount());
}

// Only an object outside the full world can be the one mark too many.
TEST_F(WorldLog, MarkThatDoesNotFitIsRefusedAndCanBeMadeAfterTheUpdate) {
    for (int i = 0; i < OBJECT_LIST_CAPACITY; i++)
        world.markForDelete(new Object);
    int deaths = 0;
    Doomed *outside = new Doomed(deaths);
    ASSERT_FALSE(inWorld(outside));
    mark();
    EXPECT_EQ(-1, world.markForDelete(outside));
    EXPECT_EQ((Records{"ObjectList is full.", "deletion member 5000"}), recordsSinceMark());

    world.update();
    EXPECT_EQ(0, deaths);
    EXPECT_EQ(0, world.markForDelete(outside));
    world.update();
    EXPECT_EQ(1, deaths);
}

TEST_F(WorldLog, ObjectAtRestIsNeverMovedAndAFallingOneStepsEverySecondFrame) {
    // Two solid objects on one cell would collide if a move were attempted.
    Probe resting, neighbour;
    Probe falling;
    falling.setPosition(Position(10, 0));
    falling.setYVelocity(0.5f);
    std::vector<int> rows;
    mark();
    for (int frame = 0; frame < 4; frame++) {
        world.update();
        rows.push_back(falling.getPosition().getY());
    }
    EXPECT_EQ((std::vector<int>{1, 1, 2, 2}), rows);
    EXPECT_TRUE(resting.received.empty());
    EXPECT_TRUE(neighbour.received.empty());
    EXPECT_EQ(0, resting.getPosition().getY());
    // Only the falling object's free moves ask for collisions.
    EXPECT_EQ(2, countMessage(recordsSinceMark(), "ObjectList is empty."));
}

// The game moves only downwards, but the engine moves along either axis.
TEST_F(WorldLog, MovementPassStepsAlongBothAxes) {
    struct Case {
        float xVelocity, yVelocity;
        std::vector<int> columns, rows;
    };
    const Case cases[] = {
        {0.5f, 0, {11, 11, 12, 12}, {0, 0, 0, 0}},
        {1.0f, 0.5f, {12, 12, 14, 14}, {1, 1, 2, 2}},
        {-0.5f, 0, {9, 9, 8, 8}, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        Probe mover;
        mover.setPosition(Position(10, 0));
        mover.setXVelocity(c.xVelocity);
        mover.setYVelocity(c.yVelocity);
        std::vector<int> columns, rows;
        for (int frame = 0; frame < 4; frame++) {
            world.update();
            columns.push_back(mover.getPosition().getX());
            rows.push_back(mover.getPosition().getY());
        }
        EXPECT_EQ(c.columns, columns) << c.xVelocity << ", " << c.yVelocity;
        EXPECT_EQ(c.rows, rows) << c.xVelocity << ", " << c.yVelocity;
    }
}

TEST_F(WorldLog, ObjectsAreDrawnInInsertionOrder) {
    std::vector<const Probe *> drawn;
    Probe a(&drawn), b(&drawn), c(&drawn);
    mark();
    world.draw();
    EXPECT_EQ((std::vector<const Probe *>{&a, &b, &c}), drawn);
    EXPECT_TRUE(recordsSinceMark().empty());
}

TEST(WorldManagerOut, OutFollowsTheMovementPassAndRemovesOnlyWhatLeftTheScreen) {
    WorldManager &world = WorldManager::getInstance();
    const int bottom = 23;
    Probe *leaving = new Probe(nullptr, bottom);
    leaving->setPosition(Position(10, bottom));
    leaving->setYVelocity(0.5f);
    leaving->registerInterest(OUT_EVENT);
    Probe *lastRow = new Probe(nullptr, bottom);
    lastRow->setPosition(Position(20, bottom));
    lastRow->registerInterest(OUT_EVENT);
    Probe *unregistered = new Probe(nullptr, bottom);
    unregistered->setPosition(Position(30, bottom + 5));

    // The move below the bottom row and its OUT_EVENT happen in the same update.
    world.update();
    EXPECT_EQ(bottom + 1, leaving->getPosition().getY());
    EXPECT_EQ(std::vector<std::string>{OUT_EVENT}, leaving->received);
    EXPECT_EQ(std::vector<std::string>{OUT_EVENT}, lastRow->received);
    EXPECT_TRUE(unregistered->received.empty());
    EXPECT_EQ(1, world.getMarkedCount());

    world.update();
    EXPECT_FALSE(inWorld(leaving));
    EXPECT_TRUE(inWorld(lastRow));
    EXPECT_TRUE(inWorld(unregistered));
    EXPECT_EQ(2u, lastRow->received.size());
}

TEST(WorldManagerOut, WorldWhereObjectsFallOffEveryFrameStaysBounded) {
    WorldManager &world = WorldManager::getInstance();
    const int bottom = 23;
    int most = 0;
    for (int frame = 0; frame < 10000; frame++) {
        // One cell per frame at the top, each in its own column so none blocks another.
        Probe *cell = new Probe(nullptr, bottom);
        cell->setPosition(Position(frame % 80, 0));
        cell->setYVelocity(1.0f);
        cell->registerInterest(OUT_EVENT);
        world.update();
        most = std::max(most, world.getObjectCount());
    }
    // A cell falls two rows every second frame, so it lives about 25 frames.
    EXPECT_LE(most, 30);
    EXPECT_GE(most, 20);
}
