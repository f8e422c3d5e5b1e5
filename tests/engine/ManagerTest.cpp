// The interest registry of the manager base: slots, their records and return
// values, capacity limits, and delivery over the live list.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Event.h"
#include "EventCollision.h"
#include "EventStep.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogFixture.h"
#include "LogManager.h"
#include "Object.h"
#include "StepEvent.h"
#include "WorldManager.h"

namespace {

// Records the names it receives and may react inside the delivery.
class Listener : public Object {
public:
    // The name is stored before react runs, so a reaction that looks at received already finds the
    // current delivery in it. One test below relies on the size being 1 during the first event.
    int eventHandler(Event *event) override {
        received.push_back(event->getType());
        if (react)
            react();
        return 1;
    }
    std::vector<std::string> received;
    std::function<void()> react;
};

// Adds nothing to Manager, so what the tests see through it is the behaviour of the base alone.
class BareManager : public Manager {};

// The object is built on the first call and lives until the program ends, so every caller gets the
// same registry and the same started flag. A test that changes either has to put it back.
BareManager &bareManager() {
    // A registry is half a million pointers: never on the stack.
    static BareManager bare;
    return bare;
}

class Registry : public LogFixture {
protected:
    // The mark comes after the fixture's own set-up, so whatever that step logs stays out of
    // recordsSinceMark() for a test that sets no mark itself.
    void SetUp() override {
        LogFixture::SetUp();
        mark();
    }

    GameManager &game = GameManager::getInstance();
    WorldManager &world = WorldManager::getInstance();
};

using Records = std::vector<std::string>;

} // namespace

// Creating a slot makes the call return the slot count, here 1, while joining an existing slot
// returns 0. The log shows the same difference: the entry that creates the slot has the INSERT:
// prefix and the other does not. The obj# figure is the length of the slot's list after the entry,
// 1 for a and 2 for b.
TEST_F(Registry, FirstRegistrationCreatesSlotZeroAndReturnsTheNewSlotCount) {
    Listener a, b;
    // Marked again once the listeners exist, so that nothing logged while they are built can get
    // into the comparison.
    mark();
    EXPECT_EQ(1, game.registerInterest(&a, STEP_EVENT));
    EXPECT_EQ(0, game.registerInterest(&b, STEP_EVENT));
    EXPECT_EQ((Records{"INSERT:event#0, event_name is __step__, obj#1, ",
                       "event#0, event_name is __step__, obj#2, "}),
              recordsSinceMark());
    EXPECT_EQ(1, game.getEventCount());
}

// The last entry to leave takes the slot with it. The REMOVED record still names event#0, with
// obj#0 as the length after the removal. Registering again returns 1 and not 0, which shows that a
// slot was created rather than an old one found.
TEST_F(Registry, EmptiedSlotIsRemovedAndTheNameStartsAFreshSlot) {
    Listener a;
    game.registerInterest(&a, STEP_EVENT);
    mark();
    EXPECT_EQ(0, game.unregisterInterest(&a, STEP_EVENT));
    EXPECT_EQ((Records{"Removing object then count = 0.", "REMOVED:event#0, event_name is __step__, obj#0, ",
                       "Event(__step__) list is empty!"}),
              recordsSinceMark());
    EXPECT_EQ(0, game.getEventCount());
    EXPECT_EQ(1, game.registerInterest(&a, STEP_EVENT));
}

// The slots start as A 0, B 1, C 2. When B goes, C moves to index 1 with both its listeners, so an
// index kept across an unregister may point at another name. The event is then sent to show that
// delivery finds C at its new place.
TEST_F(Registry, EmptyingAMiddleSlotShiftsTheLaterSlotsDown) {
    Listener a, b, c1, c2;
    world.registerInterest(&a, "A");
    world.registerInterest(&b, "B");
    world.registerInterest(&c1, "C");
    world.registerInterest(&c2, "C");
    world.unregisterInterest(&b, "B");

    ASSERT_EQ(2, world.getEventCount());
    EXPECT_EQ("A", world.getEventName(0));
    EXPECT_EQ("C", world.getEventName(1));
    Event event;
    event.setType("C");
    world.onEvent(&event);
    EXPECT_EQ(Records{"C"}, c1.received);
    EXPECT_EQ(Records{"C"}, c2.received);
    EXPECT_TRUE(a.received.empty());
    EXPECT_TRUE(b.received.empty());
}

// Refusal means -1 from both calls, no slot and no record, unlike the unknown name that the world
// does log in UnregisterFailuresAreRecorded. The count of 0 also needs these registries to be
// empty when the test starts.
TEST_F(Registry, NamesAManagerDoesNotOwnAreRefusedSilently) {
    struct Case {
        const char *manager;
        Manager *registry;
        std::string name;
    };
    const Case cases[] = {
        {"base", &bareManager(), STEP_EVENT},
        {"base", &bareManager(), OUT_EVENT},
        {"graphics", &GraphicsManager::getInstance(), STEP_EVENT},
        {"graphics", &GraphicsManager::getInstance(), KEYBOARD_EVENT},
        {"log", &LogManager::getInstance(), STEP_EVENT},
        {"game", &game, KEYBOARD_EVENT},
        {"game", &game, OUT_EVENT},
        {"input", &InputManager::getInstance(), STEP_EVENT},
        {"input", &InputManager::getInstance(), COLLISION_EVENT},
        {"world", &world, STEP_EVENT},
    };
    Listener a;
    mark();
    for (const Case &c : cases) {
        EXPECT_EQ(-1, c.registry->registerInterest(&a, c.name)) << c.manager << " " << c.name;
        EXPECT_EQ(-1, c.registry->unregisterInterest(&a, c.name)) << c.manager << " " << c.name;
        EXPECT_EQ(0, c.registry->getEventCount()) << c.manager << " " << c.name;
    }
    EXPECT_TRUE(recordsSinceMark().empty());
}

// The calls for name0 to name99 return 1 to 100, one new slot each. Then name100 gets -1 and the
// slots already there keep their names and entries.
TEST_F(Registry, HundredAndFirstNameIsRefusedAndEarlierSlotsStay) {
    Listener a, b;
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(i + 1, world.registerInterest(&a, "name" + std::to_string(i))) << "name" << i;
    mark();
    EXPECT_EQ(-1, world.registerInterest(&b, "name100"));
    EXPECT_EQ(Records{"Event(name100) list is full"}, recordsSinceMark());
    EXPECT_EQ(100, world.getEventCount());
    EXPECT_EQ("name99", world.getEventName(99));
    EXPECT_EQ(1, world.getEventList(0)->getCount());

    // A name that already has a slot still finds it.
    mark();
    // The limit is on names, not on registrations: name5 has its slot, so b joins it with a return
    // of 0, and obj#2 counts a and b.
    EXPECT_EQ(0, world.registerInterest(&b, "name5"));
    EXPECT_EQ(Records{"event#5, event_name is name5, obj#2, "}, recordsSinceMark());
}

// One listener can fill the list because a repeated registration takes a place of its own. The
// event at the end confirms it: a hears it once per entry, and the refused b not at all.
TEST_F(Registry, FullSlotListRefusesTheNextEntry) {
    Listener a, b;
    for (int i = 0; i < OBJECT_LIST_CAPACITY; i++)
        game.registerInterest(&a, STEP_EVENT);
    mark();
    // The refused entry gets -1, yet the slot's ordinary record still follows the complaint about
    // the full list. Its obj#5000 is the unchanged length with the capacity written out, so a new
    // OBJECT_LIST_CAPACITY needs a new text here.
    EXPECT_EQ(-1, game.registerInterest(&b, STEP_EVENT));
    EXPECT_EQ((Records{"ObjectList is full.", "event#0, event_name is __step__, obj#5000, "}), recordsSinceMark());

    StepEvent step;
    game.onEvent(&step);
    EXPECT_TRUE(b.received.empty());
    EXPECT_EQ(static_cast<size_t>(OBJECT_LIST_CAPACITY), a.received.size());
}

// The two failures differ in what the caller gets. An unknown name returns -1. A known name whose
// list lacks the object returns 0 and even logs a REMOVED record after the error, with obj#1
// because a is still listed. A return of 0 therefore does not prove that anything was removed.
TEST_F(Registry, UnregisterFailuresAreRecorded) {
    Listener a, b;
    game.registerInterest(&a, STEP_EVENT);
    mark();
    EXPECT_EQ(-1, world.unregisterInterest(&a, OUT_EVENT));
    EXPECT_EQ(Records{"Error: no such event name:__out__,"}, recordsSinceMark());

    mark();
    EXPECT_EQ(0, game.unregisterInterest(&b, STEP_EVENT));
    EXPECT_EQ((Records{"Error: Error: no such object to be removed in the list",
                       "REMOVED:event#0, event_name is __step__, obj#1, "}),
              recordsSinceMark());
    EXPECT_EQ(1, game.getEventCount());
}

// Two entries make the first event arrive twice. One unregister takes away a single entry, so the
// second event adds one more delivery, 3 in total.
TEST_F(Registry, DuplicateRegistrationIsDeliveredTwiceUntilOneIsRemoved) {
    Listener a;
    game.registerInterest(&a, STEP_EVENT);
    game.registerInterest(&a, STEP_EVENT);
    StepEvent step;
    game.onEvent(&step);
    EXPECT_EQ(2u, a.received.size());

    game.unregisterInterest(&a, STEP_EVENT);
    game.onEvent(&step);
    EXPECT_EQ(3u, a.received.size());
}

TEST_F(Registry, ObjectRegisteredDuringDeliveryReceivesTheSameEvent) {
    Listener spawner, late;
    spawner.react = [&] {
        // Limits the registration to the spawner's first delivery; otherwise each further event
        // would add another entry for late.
        if (spawner.received.size() == 1)
            game.registerInterest(&late, STEP_EVENT);
    };
    game.registerInterest(&spawner, STEP_EVENT);
    StepEvent step;
    // The walk goes over the live list and not over a copy: late is appended while the spawner is
    // being served, so the list is longer by the time the walk looks for its next entry.
    game.onEvent(&step);
    EXPECT_EQ(Records{STEP_EVENT}, late.received);
}

// The list is a, b, c with the walk at index 0. When a removes itself, b slides to index 0 and c
// to index 1; the walk moves on to index 1, so c is served and b misses this event. The entry for
// b is still there for the next one.
TEST_F(Registry, EntryRemovedAtTheCursorSkipsItsSuccessorInThatWalk) {
    Listener a, b, c;
    a.react = [&] { game.unregisterInterest(&a, STEP_EVENT); };
    game.registerInterest(&a, STEP_EVENT);
    game.registerInterest(&b, STEP_EVENT);
    game.registerInterest(&c, STEP_EVENT);
    StepEvent step;
    game.onEvent(&step);
    EXPECT_EQ(1u, a.received.size());
    EXPECT_TRUE(b.received.empty());
    EXPECT_EQ(1u, c.received.size());
}

// Emptying slot A moves B's list to slot 0 and C's into B's old place: the
// walk of B goes on over B's list, never into C's, and the first listener
// leaving as well still skips its successor, as it would in place.
TEST_F(Registry, HandlerEmptyingAnEarlierSlotLeavesTheRestOfTheWalkIntact) {
    struct Case {
        const char *what;
        bool firstLeavesToo;
        size_t secondReceives;
    };
    // In the second row first also leaves, so B's list shrinks from first, second, third to
    // second, third while the walk is at index 0. It goes on at index 1, which is third, and
    // second gets nothing.
    const Case cases[] = {{"only the earlier slot goes", false, 1}, {"the first listener goes too", true, 0}};
    // Registered through the objects, so that each case's listeners leave
    // the registry with their destructors.
    for (const Case &c : cases) {
        Listener early, first, second, third, other;
        first.react = [&] {
            early.unregisterInterest("A");
            if (c.firstLeavesToo)
                first.unregisterInterest("B");
        };
        early.registerInterest("A");
        first.registerInterest("B");
        second.registerInterest("B");
        third.registerInterest("B");
        // C sits right behind B so that a wrong turn shows. Once A is gone, the index that B had
        // belongs to C, and a walk that kept using it would deliver to other.
        other.registerInterest("C");
        Event event;
        event.setType("B");
        world.onEvent(&event);
        EXPECT_EQ(Records{"B"}, first.received) << c.what;
        EXPECT_EQ(c.secondReceives, second.received.size()) << c.what;
        EXPECT_EQ(Records{"B"}, third.received) << c.what;
        EXPECT_TRUE(other.received.empty()) << c.what;
        EXPECT_EQ("B", world.getEventName(0)) << c.what;
    }
}

// The same, with the earlier slot emptied by a later listener: the walk
// resumes where it stood, not from the start of the moved list nor a place
// before, and one that also leaves hides only its successor.
TEST_F(Registry, WalkResumedPastItsFirstListenerVisitsEachListenerOnce) {
    struct Case {
        int remover;
        bool removerLeavesToo;
    };
    // Listener 3 is the last in the list and has no successor to hide, so it has no row in which
    // it leaves too. The remover is never listener 0, as that case is covered by the test above.
    const Case cases[] = {{1, false}, {2, false}, {3, false}, {1, true}, {2, true}};
    for (const Case &c : cases) {
        const std::string row =
            "listener " + std::to_string(c.remover) + (c.removerLeavesToo ? " leaving too" : " staying");
        Listener early, other;
        Listener listeners[4];
        Listener &remover = listeners[c.remover];
        remover.react = [&] {
            early.unregisterInterest("A");
            if (c.removerLeavesToo)
                remover.unregisterInterest("B");
        };
        early.registerInterest("A");
        for (Listener &l : listeners)
            l.registerInterest("B");
        other.registerInterest("C");
        Event event;
        event.setType("B");
        world.onEvent(&event);
        for (int i = 0; i < 4; i++) {
            // With remover 1 leaving, the list 0, 1, 2, 3 becomes 0, 2, 3 and the walk goes from
            // index 1 to index 2, which is listener 3, so listener 2 expects 0. A walk that
            // restarted would show as a 2 at listener 0, and one that stepped back as a 2 further
            // along.
            const size_t expected = c.removerLeavesToo && i == c.remover + 1 ? 0 : 1;
            EXPECT_EQ(expected, listeners[i].received.size()) << row << ", listener " << i;
        }
        EXPECT_TRUE(other.received.empty()) << row;
    }
}

// A handler may rename the event or empty the walked slot itself: the walk
// stays with the name the event had, and ends with its slot.
TEST_F(Registry, ResumedWalkKeepsItsNameAndEndsWithItsOwnSlot) {
    struct Case {
        const char *what;
        bool renames, emptiesOwnSlot;
        size_t lastReceives;
    };
    const Case cases[] = {{"renamed to C", true, false, 1}, {"own slot emptied", false, true, 0}};
    for (const Case &c : cases) {
        Listener early, first, last, other;
        Event event;
        first.react = [&] {
            if (c.renames)
                event.setType("C");
            // Done in both rows, and after the renaming: emptying A shifts the slots, so the walk
            // has to find its list again at a moment when the event already carries another name.
            early.unregisterInterest("A");
            if (c.emptiesOwnSlot) {
                // Once both entries are gone B has no slot, and C's list is the one left at index
                // 0. The walk has to stop there instead of continuing over it.
                first.unregisterInterest("B");
                last.unregisterInterest("B");
            }
        };
        early.registerInterest("A");
        first.registerInterest("B");
        last.registerInterest("B");
        other.registerInterest("C");
        event.setType("B");
        world.onEvent(&event);
        // Sizes are compared here and not names, because a listener served after the renaming may
        // well record C.
        EXPECT_EQ(1u, first.received.size()) << c.what;
        EXPECT_EQ(c.lastReceives, last.received.size()) << c.what;
        EXPECT_TRUE(other.received.empty()) << c.what;
    }
}

// The manager is shut down again before the end. It is the shared one, and the first expectation
// only holds if the flag is down when the test begins, also when the tests are repeated in one
// process.
TEST_F(Registry, BaseStartUpSetsTheFlagThatIsStartedReports) {
    BareManager &bare = bareManager();
    EXPECT_FALSE(bare.isStarted());
    EXPECT_EQ(0, bare.startUp());
    EXPECT_TRUE(bare.isStarted());
    bare.shutDown();
    EXPECT_FALSE(bare.isStarted());
    // Compared against the mark made in SetUp, so the records of all the calls above must match,
    // in order.
    EXPECT_EQ((Records{"Error Startup manager", "Manager Starts", "Manager Starts", "Error Startup manager"}),
              recordsSinceMark());
}

TEST(Events, EveryEventIsUndefinedUntilItsSenderNamesIt) {
    Event plain;
    // EventStep starts without a usable name, while the StepEvent sent by the tests above reaches
    // the step slot with no setType call. The two types are not interchangeable.
    EventStep step;
    EventCollision collision;
    const Event *events[] = {&plain, &step, &collision};
    for (const Event *event : events)
        EXPECT_EQ("__undefined__", event->getType());
    step.setType(STEP_EVENT);
    EXPECT_EQ(STEP_EVENT, step.getType());
}

// The one place the names are written out: they are what the log records and
// what a peer reading it looks for, so a constant changed is a change of both.
TEST(Events, TheEngineSendsItsEventsUnderTheirOwnNames) {
    // Holding the constants by reference makes the comparison read the very strings that the rest
    // of the program uses.
    const struct {
        const std::string &constant;
        const char *text;
    } names[] = {{STEP_EVENT, "__step__"},
                 {OUT_EVENT, "__out__"},
                 {COLLISION_EVENT, "__collision__"},
                 {KEYBOARD_EVENT, "__keyboard__"},
                 {MOUSE_EVENT, "__mouse__"}};
    for (const auto &name : names)
        EXPECT_EQ(name.text, name.constant);
}
