// Moves that respect solidness: which objects a move runs into, the collision
// events both sides receive, and when a move is refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EventCollision.h"
#include "LogManager.h"
#include "LogFixture.h"
#include "LogRecords.h"
#include "Object.h"
#include "ObjectListIterator.h"
#include "TestTerminal.h"
#include "WorldManager.h"
#include "utility.h"

namespace {

using Records = std::vector<std::string>;

// One event as one object saw it. The receiver is kept apart from the two parties because both of
// them are told of the same collision.
struct Delivery {
    const Object *receiver;
    std::string type;
    const Object *object1;
    const Object *object2;
    int x, y;
    bool operator==(const Delivery &o) const {
        return receiver == o.receiver && type == o.type && object1 == o.object1 && object2 == o.object2 &&
               x == o.x && y == o.y;
    }
};

// Lets the test library print a readable delivery when a comparison fails. It has to stay in the
// namespace of Delivery to be found.
std::ostream &operator<<(std::ostream &out, const Delivery &d) {
    return out << "{" << d.receiver << " " << d.type << " " << d.object1 << "->" << d.object2 << " at " << d.x
               << "," << d.y << "}";
}

// Journals every collision it receives; may change its own solidness when hit.
class Collider : public Object {
public:
    // The journal is kept by reference and must outlive the object. Starting becomes at the
    // initial solidness means that a hit changes nothing unless a test sets it otherwise.
    Collider(std::vector<Delivery> &initJournal, Solidness initSolidness, Position at) : journal(initJournal) {
        setSolidness(initSolidness);
        setPosition(at);
        becomes = initSolidness;
    }
    // The cast is unchecked, so a Collider must receive nothing but collision events. That holds
    // here because it registers for no interest: the move hands the event straight to the two
    // parties.
    int eventHandler(Event *event) override {
        const EventCollision *c = static_cast<EventCollision *>(event);
        journal.push_back({this, c->getType(), c->getObject1(), c->getObject2(), c->getPosition().getX(),
                           c->getPosition().getY()});
        // Runs inside the move, before its outcome is decided, which is what the row with a
        // changing solidness depends on.
        setSolidness(becomes);
        return 1;
    }
    std::vector<Delivery> &journal;
    Solidness becomes;
};

class Movement : public LogFixture {
protected:
    WorldManager &world = WorldManager::getInstance();
    std::vector<Delivery> journal;
};

// The mover is the first party whichever side receives the event, and the position is the target
// cell, not the one being left.
Delivery hit(const Object *receiver, const Object *mover, const Object *other, int x, int y) {
    return {receiver, COLLISION_EVENT, mover, other, x, y};
}

// Indexed by the enumerator's value, so the order of the texts must follow that of Solidness, and
// s must be one of the three.
const char *name(Solidness s) {
    static const char *names[] = {"blocking", "passable", "not solid"};
    return names[s];
}

} // namespace

// The wall stands on the target cell, yet there are no events. The empty log matters as well: a
// solid mover that finds nobody leaves an "ObjectList is empty." record, so its absence shows that
// no collision list was gone through.
TEST_F(Movement, NotSolidMoverGoesThroughWithoutAskingForCollisions) {
    Collider mover(journal, NOT_SOLID, Position(0, 0));
    Collider wall(journal, SOLID_BLOCKING, Position(1, 0));
    mark();
    EXPECT_EQ(0, world.moveObject(&mover, Position(1, 0)));
    EXPECT_EQ(1, mover.getPosition().getX());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(recordsSinceMark().empty());
}

// The ghost shares the target cell but is left out of the collision list, so the list is empty,
// and that leaves one record in the log even though the move succeeds.
TEST_F(Movement, SolidMoverOntoACellWithNothingSolidMovesAndRecordsTheEmptyList) {
    Collider mover(journal, SOLID_BLOCKING, Position(0, 0));
    Collider ghost(journal, NOT_SOLID, Position(1, 0));
    mark();
    EXPECT_EQ(0, world.moveObject(&mover, Position(1, 0)));
    EXPECT_EQ(1, mover.getPosition().getX());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Records{"ObjectList is empty."}, recordsSinceMark());
}

TEST_F(Movement, OnlyTwoBlockingSidesRefuseTheMoveAndBothSidesHearOfIt) {
    struct Case {
        Solidness mover, other, otherBecomes;
        int result;
    };
    const Case cases[] = {
        {SOLID_BLOCKING, SOLID_BLOCKING, SOLID_BLOCKING, -1},
        {SOLID_BLOCKING, SOLID_PASSABLE, SOLID_PASSABLE, 0},
        {SOLID_PASSABLE, SOLID_BLOCKING, SOLID_BLOCKING, 0},
        {SOLID_PASSABLE, SOLID_PASSABLE, SOLID_PASSABLE, 0},
        // Solidness is read after the handlers have run.
        {SOLID_BLOCKING, SOLID_BLOCKING, SOLID_PASSABLE, 0},
    };
    for (const Case &c : cases) {
        // Fresh for each row and declared before the colliders that refer to it. The colliders end
        // with the row, so the target cell is free again for the next one.
        std::vector<Delivery> seen;
        Collider mover(seen, c.mover, Position(2, 3));
        Collider other(seen, c.other, Position(3, 3));
        // In the last row the other side turns passable in its own handler, so the move that began
        // as blocking against blocking returns 0 and the mover ends at x 3.
        other.becomes = c.otherBecomes;
        const std::string row = std::string(name(c.mover)) + " into " + name(c.other) + " becoming " +
                                name(c.otherBecomes);
        EXPECT_EQ(c.result, world.moveObject(&mover, Position(3, 3))) << row;
        EXPECT_EQ(c.result == 0 ? 3 : 2, mover.getPosition().getX()) << row;
        // The same two deliveries are expected in every row, mover first, so a refused move still
        // tells both sides.
        EXPECT_EQ((std::vector<Delivery>{hit(&mover, &mover, &other, 3, 3), hit(&other, &mover, &other, 3, 3)}),
                  seen)
            << row;
    }
}

// The passable object is created first and is met first. Two pairs give four deliveries, and the
// one blocking pair is enough to make the result -1 and leave the mover at y 0.
TEST_F(Movement, SecondOfTwoCollidersBlocksAfterBothPairsHadTheirEvents) {
    Collider mover(journal, SOLID_BLOCKING, Position(0, 0));
    Collider passable(journal, SOLID_PASSABLE, Position(0, 1));
    Collider blocking(journal, SOLID_BLOCKING, Position(0, 1));
    EXPECT_EQ(-1, world.moveObject(&mover, Position(0, 1)));
    EXPECT_EQ(0, mover.getPosition().getY());
    EXPECT_EQ((std::vector<Delivery>{hit(&mover, &mover, &passable, 0, 1), hit(&passable, &mover, &passable, 0, 1),
                                     hit(&mover, &mover, &blocking, 0, 1), hit(&blocking, &mover, &blocking, 0, 1)}),
              journal);
}

// Four objects besides the mover, of which two qualify: ghost is not solid and below stands one
// cell lower. The mover is on the cell asked about as well, and must not be listed as colliding
// with itself.
TEST_F(Movement, CollisionListHoldsTheOtherSolidObjectsOnTheCellInWorldOrder) {
    Collider mover(journal, SOLID_BLOCKING, Position(5, 5));
    Collider first(journal, SOLID_PASSABLE, Position(5, 5));
    Collider ghost(journal, NOT_SOLID, Position(5, 5));
    Collider below(journal, SOLID_BLOCKING, Position(5, 6));
    Collider second(journal, SOLID_BLOCKING, Position(5, 5));
    mark();
    const ObjectList hits = world.isCollision(&mover, Position(5, 5));
    std::vector<Object *> listed;
    // The iterator works on the list through a pointer, so hits is a named variable that stays
    // alive for the whole loop.
    for (ObjectListIterator it(&hits); !it.isDone(); it.next())
        listed.push_back(it.currentObject());
    EXPECT_EQ((std::vector<Object *>{&first, &second}), listed);
    EXPECT_TRUE(recordsSinceMark().empty());
}

// The world counts solid objects by folded cell; objects on other cells that
// fold onto the target's are no obstacle.
TEST_F(Movement, SolidObjectsOnCellsFoldedOntoTheTargetDoNotCollide) {
    const Position target(5, 5);
    // The first two rows lie 32 columns to either side of x 5, the next two 16384 rows to either
    // side of y 5, and the last shifts both. Negative coordinates are included because folding
    // them is easy to get wrong.
    const Position elsewhere[] = {{37, 5}, {-27, 5}, {5, 5 + 16384}, {5, 5 - 16384}, {37, 5 + 4096}};
    for (const Position &at : elsewhere) {
        Collider mover(journal, SOLID_BLOCKING, Position(5, 4));
        Collider other(journal, SOLID_BLOCKING, at);
        mark();
        EXPECT_EQ(0, world.moveObject(&mover, target)) << at.getX() << "," << at.getY();
        EXPECT_EQ(5, mover.getPosition().getY());
        // The record of the empty list shows that the exact position decided: the other object is
        // solid, but not on the target.
        EXPECT_EQ(Records{"ObjectList is empty."}, recordsSinceMark());
    }
    EXPECT_TRUE(journal.empty());
}

namespace {

// Solid from birth and never moved, placed or given a solidness: the world
// must know its cell from the moment it joins.
class StillObject : public Object {
public:
    // Passes a type on only when there is one, so the null row leaves the object just as the base
    // constructor made it, at 0,0 and blocking.
    explicit StillObject(const char *initType) {
        if (initType != nullptr)
            setType(initType);
    }
    int eventHandler(Event *event) override {
        events.push_back(event->getType());
        return 1;
    }
    std::vector<std::string> events;
};

} // namespace

// The mover goes from 1,0 to 0,0, where the still object has stood since its construction. Neither
// setPosition nor setSolidness was called on it, so if the world noted cells in those calls alone,
// the move would wrongly succeed.
TEST_F(Movement, NewSolidObjectThatNeverMovesBlocksAMoveOntoItsCell) {
    const char *const types[] = {nullptr, "still"};
    for (const char *type : types) {
        const std::string row = type == nullptr ? "untyped" : type;
        StillObject still(type);
        Collider mover(journal, SOLID_BLOCKING, Position(1, 0));
        EXPECT_EQ(-1, world.moveObject(&mover, Position(0, 0))) << row;
        EXPECT_EQ(1, mover.getPosition().getX()) << row;
        EXPECT_EQ(Records{COLLISION_EVENT}, still.events) << row;
        journal.clear();
    }
}

// Placed while not solid, then made solid where it stands.
TEST_F(Movement, ObjectMadeSolidWhereItStandsBlocksAMoveOntoItsCell) {
    Collider wall(journal, NOT_SOLID, Position(4, 4));
    Collider mover(journal, SOLID_BLOCKING, Position(3, 4));
    wall.setSolidness(SOLID_BLOCKING);
    // The constructor set becomes to NOT_SOLID. Left like that, the wall's handler would undo its
    // solidness during the hit, and since solidness is read after the handlers, the move would go
    // through.
    wall.becomes = SOLID_BLOCKING;
    EXPECT_EQ(-1, world.moveObject(&mover, Position(4, 4)));
    EXPECT_EQ((std::vector<Delivery>{hit(&mover, &mover, &wall, 4, 4), hit(&wall, &mover, &wall, 4, 4)}), journal);
}

// The pair 3,4 and 4,3 catches a comparison that mixes up the axes or adds them; the next two rows
// differ in one coordinate each.
TEST(Cells, PositionsIntersectOnlyOnTheSameCell) {
    struct Case {
        Position a, b;
        bool same;
    };
    const Case cases[] = {
        {Position(3, 4), Position(3, 4), true},   {Position(3, 4), Position(4, 3), false},
        {Position(3, 4), Position(3, 5), false},  {Position(3, 4), Position(2, 4), false},
        {Position(-1, -2), Position(-1, -2), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.same, positionsIntersect(c.a, c.b))
            << "(" << c.a.getX() << "," << c.a.getY() << ") (" << c.b.getX() << "," << c.b.getY() << ")";
}

// An event built without arguments has null parties and position 0,0, so a handler has to expect
// null. Even a full one is still unnamed, as its constructor does not set the type.
TEST(CollisionEvent, CarriesItsParties) {
    Object one, two;
    const EventCollision empty;
    EXPECT_EQ(nullptr, empty.getObject1());
    EXPECT_EQ(nullptr, empty.getObject2());
    EXPECT_EQ(0, empty.getPosition().getX());
    EXPECT_EQ(0, empty.getPosition().getY());
    const EventCollision full(&one, &two, Position(4, -1));
    EXPECT_EQ(&one, full.getObject1());
    EXPECT_EQ(&two, full.getObject2());
    EXPECT_EQ(4, full.getPosition().getX());
    EXPECT_EQ(-1, full.getPosition().getY());
    EXPECT_EQ("__undefined__", full.getType());
}
