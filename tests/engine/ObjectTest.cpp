// The game-object base: defaults, interests routed by name and released on
// destruction, the default event handling, and the velocity steps.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "GameManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "LogFixture.h"
#include "LogRecords.h"
#include "Object.h"
#include "ObjectListIterator.h"
#include "StepEvent.h"
#include "TestTerminal.h"
#include "WorldManager.h"
#include "WorldProbes.h"

namespace {

using Records = std::vector<std::string>;

// Looks at itself from inside its own constructor, after the base has run.
class Early : public Object {
public:
    // The initialisers run after Object's constructor and before anything else in this class, so
    // they catch the state that the base alone leaves behind.
    Early() : seenInWorld(inWorld(this)), typeSeen(getType()) {}
    bool seenInWorld;
    std::string typeSeen;
};

class ObjectLog : public LogFixture {
protected:
    WorldManager &world = WorldManager::getInstance();
};

} // namespace

TEST(Object, NewObjectIsInTheWorldWithDefaultsBeforeItsClassSetsAnything) {
    Early early;
    EXPECT_TRUE(early.seenInWorld);
    EXPECT_EQ("", early.typeSeen);
    EXPECT_EQ(0, early.getPosition().getX());
    EXPECT_EQ(0, early.getPosition().getY());
    EXPECT_EQ(SOLID_BLOCKING, early.getSolidness());
    EXPECT_EQ(0.0f, early.getXVelocity());
    EXPECT_EQ(0.0f, early.getYVelocity());
    EXPECT_EQ(0, early.getCollisionValue());
    EXPECT_EQ(0, early.getInterestCount());
}

// The object picks the manager by the name, and any name it has no special owner for goes to the
// world. Its own return value is 0 for success, even though the manager returns a slot count when
// a slot is created, as happens in each row here.
TEST_F(ObjectLog, RegistrationIsRoutedByNameAndRecordedFirst) {
    struct Case {
        std::string name;
        const char *record;
        Manager *owner;
    };
    const Case cases[] = {
        {STEP_EVENT, "GameManager---register", &GameManager::getInstance()},
        {KEYBOARD_EVENT, "InputManager---register", &InputManager::getInstance()},
        {MOUSE_EVENT, "InputManager---register", &InputManager::getInstance()},
        {OUT_EVENT, "WorldManager---register", &world},
        {COLLISION_EVENT, "WorldManager---register", &world},
        {"anything else", "WorldManager---register", &world},
    };
    Object object;
    for (const Case &c : cases) {
        // Read before registering, the count is the index that the new slot will get. The world's
        // three names, for example, land in slots 0, 1 and 2.
        const int slot = c.owner->getEventCount();
        mark();
        EXPECT_EQ(0, object.registerInterest(c.name)) << c.name;
        const std::string insert =
            "INSERT:event#" + std::to_string(slot) + ", event_name is " + c.name + ", obj#1, ";
        EXPECT_EQ((Records{c.record, insert}), recordsSinceMark()) << c.name;
        EXPECT_EQ(c.name, c.owner->getEventName(slot)) << c.name;
    }
    EXPECT_EQ(6, object.getInterestCount());
}

TEST_F(ObjectLog, DestructorReleasesEveryNameInRegistrationOrderThenLeavesTheWorld) {
    // Allocated on the heap so that the moment of destruction can be placed after the mark.
    Object *object = new Object;
    object->registerInterest(STEP_EVENT);
    object->registerInterest(KEYBOARD_EVENT);
    object->registerInterest("custom");
    mark();
    delete object;
    // Each name gives three records, and each is in slot 0 because the three names belong to three
    // different managers. The single "Removing object" record at the end is the object leaving the
    // world's own list, which has to come after its interests.
    EXPECT_EQ((Records{"Removing object then count = 0.", "REMOVED:event#0, event_name is __step__, obj#0, ",
                       "Event(__step__) list is empty!", "Removing object then count = 0.",
                       "REMOVED:event#0, event_name is __keyboard__, obj#0, ", "Event(__keyboard__) list is empty!",
                       "Removing object then count = 0.", "REMOVED:event#0, event_name is custom, obj#0, ",
                       "Event(custom) list is empty!", "Removing object then count = 0."}),
              recordsSinceMark());
    EXPECT_EQ(0, GameManager::getInstance().getEventCount());
    EXPECT_EQ(0, InputManager::getInstance().getEventCount());
    EXPECT_EQ(0, world.getEventCount());
}

// The object's notes go from A, B, A to A, B, since the search for a name starts at the end. The
// manager's list for A holds the same object twice, so only the later release order can show which
// note was taken.
TEST_F(ObjectLog, UnregisterTakesTheLastRecordedEntryOfAName) {
    Object *object = new Object;
    object->registerInterest("A");
    object->registerInterest("B");
    object->registerInterest("A");
    mark();
    // The object looks in its own notes first. A name it does not find there never reaches a
    // manager, hence no record.
    EXPECT_EQ(-1, object->unregisterInterest("never registered"));
    EXPECT_TRUE(recordsSinceMark().empty());
    EXPECT_EQ(0, object->unregisterInterest("A"));
    EXPECT_EQ(2, object->getInterestCount());

    // Left [A, B]: had the first A gone, B would be released before A.
    mark();
    delete object;
    Records released;
    for (const std::string &record : recordsSinceMark())
        if (record.rfind("REMOVED:", 0) == 0)
            released.push_back(record);
    EXPECT_EQ((Records{"REMOVED:event#0, event_name is A, obj#0, ", "REMOVED:event#0, event_name is B, obj#0, "}),
              released);
}

// Repeating one name uses up the places, since each registration is noted separately. The refusal
// comes before the routing record is written, so the log stays empty and the world still has the
// single slot for OUT_EVENT.
TEST_F(ObjectLog, HundredAndFirstRegistrationIsRefused) {
    Object object;
    for (int i = 0; i < OBJECT_INTEREST_CAPACITY; i++)
        ASSERT_EQ(0, object.registerInterest(OUT_EVENT)) << "registration #" << i;
    mark();
    EXPECT_EQ(-1, object.registerInterest(COLLISION_EVENT));
    EXPECT_TRUE(recordsSinceMark().empty());
    EXPECT_EQ(OBJECT_INTEREST_CAPACITY, object.getInterestCount());
    EXPECT_EQ(1, world.getEventCount());
}

// The manager's records stay; the object notes nothing, so it has all its
// places left and offers nothing back when it goes.
TEST_F(ObjectLog, NameTheManagerRefusesIsNotNotedAndNotOfferedBack) {
    Object filler;
    // A single filler can take all the slots only as long as EVENT_SLOT_CAPACITY is no larger than
    // OBJECT_INTEREST_CAPACITY; beyond that the object itself would refuse first.
    for (int i = 0; i < EVENT_SLOT_CAPACITY; i++)
        filler.registerInterest("name" + std::to_string(i));
    Object *object = new Object;
    mark();
    EXPECT_EQ(-1, object->registerInterest("extra"));
    EXPECT_EQ((Records{"WorldManager---register", "Event(extra) list is full"}), recordsSinceMark());
    EXPECT_EQ(0, object->getInterestCount());

    mark();
    delete object;
    // The only record is that of leaving the world, where filler remains, hence the count of 1. An
    // attempt to release "extra" would have added an error.
    EXPECT_EQ((Records{"Removing object then count = 1."}), recordsSinceMark());
}

TEST_F(ObjectLog, EntryAFullListRefusesIsNotNoted) {
    Object filler;
    // Registered at the manager directly, because an object has far fewer places for its notes
    // than the list has for entries.
    for (int i = 0; i < OBJECT_LIST_CAPACITY; i++)
        GameManager::getInstance().registerInterest(&filler, STEP_EVENT);
    Object late;
    mark();
    EXPECT_EQ(-1, late.registerInterest(STEP_EVENT));
    EXPECT_EQ((Records{"GameManager---register", "ObjectList is full.", "event#0, event_name is __step__, obj#5000, "}),
              recordsSinceMark());
    EXPECT_EQ(0, late.getInterestCount());
    EXPECT_EQ(-1, late.unregisterInterest(STEP_EVENT)) << "nothing to take back";
    // The filler has no note of these entries, so its destructor would not release them. They are
    // handed back here, while the object still exists.
    for (int i = 0; i < OBJECT_LIST_CAPACITY; i++)
        GameManager::getInstance().unregisterInterest(&filler, STEP_EVENT);
}

TEST_F(ObjectLog, DefaultHandlerActsOnEachEventName) {
    struct Case {
        std::string name;
        int key;
        int x, y;
        int expectedX, expectedY;
        int marks;
    };
    // Lower-case a, d, w and s move by one cell, other keys leave the position alone, and w from y
    // 0 goes to -1, so this handler sets no limit at the edge. An OUT_EVENT or COLLISION_EVENT
    // adds the object to the marked ones.
    const Case cases[] = {
        {KEYBOARD_EVENT, 'a', 5, 5, 4, 5, 0},  {KEYBOARD_EVENT, 'd', 5, 5, 6, 5, 0},
        {KEYBOARD_EVENT, 'w', 5, 0, 5, -1, 0}, {KEYBOARD_EVENT, 's', 5, 5, 5, 6, 0},
        {KEYBOARD_EVENT, 'x', 5, 5, 5, 5, 0},  {KEYBOARD_EVENT, 'W', 5, 5, 5, 5, 0},
        {OUT_EVENT, 0, 5, 5, 5, 5, 1},         {COLLISION_EVENT, 0, 5, 5, 5, 5, 1},
        {"__undefined__", 0, 5, 5, 5, 5, 0},   {"custom", 0, 5, 5, 5, 5, 0},
    };
    for (const Case &c : cases) {
        // A fresh address for every row: a mark of a reused one would count as already made.
        Object *object = new Object;
        object->setPosition(Position(c.x, c.y));
        // A keyboard event serves for every row, renamed as needed, so that the key is there to be
        // read and only the name decides what the handler does.
        EventKeyboard event;
        event.setType(c.name);
        event.setKey(c.key);
        // Marks add up from row to row, so each row is measured against the count just before it.
        const int marked = world.getMarkedCount();
        EXPECT_EQ(0, object->eventHandler(&event)) << c.name << " key " << c.key;
        EXPECT_EQ(c.expectedX, object->getPosition().getX()) << c.name << " key " << c.key;
        EXPECT_EQ(c.expectedY, object->getPosition().getY()) << c.name << " key " << c.key;
        EXPECT_EQ(marked + c.marks, world.getMarkedCount()) << c.name << " key " << c.key;
    }
    // The key that ends the game is left out of the table and has its own test, so that this check
    // can hold.
    EXPECT_FALSE(GameManager::getInstance().getGameOver());
}

TEST_F(ObjectLog, DefaultHandlerFollowsTheMouseAndRecordsWhere) {
    Object object;
    EventMouse mouse;
    mouse.setType(MOUSE_EVENT);
    mouse.setMouseX(7);
    mouse.setMouseY(9);
    mark();
    object.eventHandler(&mouse);
    EXPECT_EQ(7, object.getPosition().getX());
    EXPECT_EQ(9, object.getPosition().getY());
    EXPECT_EQ(Records{"X = 7,Y = 9"}, recordsSinceMark());
}

// The first step finds the object already in the world and must not add it again, so the count
// stays 1. After the removal, the next step puts it back. Both counts assume that no other object
// is in the world.
TEST(Object, DefaultStepHandlingPutsTheObjectBackIntoTheWorld) {
    WorldManager &world = WorldManager::getInstance();
    Object object;
    StepEvent step;
    object.eventHandler(&step);
    EXPECT_EQ(1, world.getObjectCount());
    world.removeObject(&object);
    object.eventHandler(&step);
    EXPECT_TRUE(inWorld(&object));
    EXPECT_EQ(1, world.getObjectCount());
}

TEST(Object, DefaultHandlerEndsTheGameOnQ) {
    Object object;
    EventKeyboard key;
    key.setType(KEYBOARD_EVENT);
    key.setKey('q');
    object.eventHandler(&key);
    EXPECT_TRUE(GameManager::getInstance().getGameOver());
}

TEST(Object, VelocityStepsFollowTheCarryFrameAfterFrame) {
    struct Case {
        float velocity;
        std::vector<int> steps;
    };
    // The rows agree with this rule: add the velocity to the carry, step to the next whole number
    // beyond the sum, and carry the difference. For 1.5 the sum 1.5 gives 2 and carries -0.5, then
    // 1.0 gives 2 and carries -1.0, then 0.5 gives 1. A sum of zero gives no step, and negative
    // velocities mirror the positive ones.
    const Case cases[] = {
        {0.5f, {1, 0, 1, 0, 1, 0}},       {1.0f, {2, 0, 2, 0, 2, 0}},       {1.5f, {2, 2, 1, 2, 1, 2}},
        {2.0f, {3, 2, 2, 2, 2, 2}},       {-0.5f, {-1, 0, -1, 0, -1, 0}},   {-1.0f, {-2, 0, -2, 0, -2, 0}},
        {-1.5f, {-2, -2, -1, -2, -1, -2}}, {-2.0f, {-3, -2, -2, -2, -2, -2}}, {0.0f, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        Object object;
        object.setXVelocity(c.velocity);
        object.setYVelocity(c.velocity);
        std::vector<int> xSteps, ySteps;
        for (size_t frame = 0; frame < c.steps.size(); frame++) {
            // A call changes the carry, so it belongs once in a frame. Asking for both axes in
            // turn also shows that they carry separately: with a shared carry, velocity 1.0 would
            // give 2 for x and 0 for y.
            xSteps.push_back(object.getXVelocityStep());
            ySteps.push_back(object.getYVelocityStep());
        }
        EXPECT_EQ(c.steps, xSteps) << "x velocity " << c.velocity;
        EXPECT_EQ(c.steps, ySteps) << "y velocity " << c.velocity;
    }
}

TEST(Object, OnlyBlockingAndPassableAreSolid) {
    struct Case {
        Solidness solidness;
        bool solid;
    };
    // The value 3 is no enumerator. It is accepted and stored like the others but is not solid, so
    // isSolid() has to name the two solid kinds rather than exclude NOT_SOLID.
    const Case cases[] = {
        {SOLID_BLOCKING, true}, {SOLID_PASSABLE, true}, {NOT_SOLID, false}, {static_cast<Solidness>(3), false}};
    Object object;
    for (const Case &c : cases) {
        EXPECT_EQ(0, object.setSolidness(c.solidness)) << c.solidness;
        EXPECT_EQ(c.solidness, object.getSolidness()) << c.solidness;
        EXPECT_EQ(c.solid, object.isSolid()) << c.solidness;
    }
}
