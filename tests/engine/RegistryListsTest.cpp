// The registry's lists, reserved as their slots come into use: a slot's list
// is built once, with every slot below it, and keeps its entries after that;
// one without room is refused.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "Manager.h"
#include "MemoryHog.h"
#include "Object.h"
#include "RegistryLists.h"

namespace {

// The lists never dereference their entries, so distinct addresses will do.
char cells[4];
Object *fake(int i) { return reinterpret_cast<Object *>(&cells[i]); }

} // namespace

TEST(RegistryLists, UsingASlotBuildsItAndThoseBelowOnce) {
    RegistryLists lists;
    EXPECT_EQ(lists.getBuilt(), 0);
    lists.use(0)->insert(fake(0));
    EXPECT_EQ(lists.getBuilt(), 1);
    lists.use(2)->insert(fake(2));
    EXPECT_EQ(lists.getBuilt(), 3);
    EXPECT_TRUE(lists.at(1).isEmpty());
    EXPECT_EQ(lists.use(0)->getCount(), 1) << "a second use does not build the list again";
    EXPECT_EQ(lists.at(2).getCount(), 1);
    EXPECT_EQ(lists.at(2).getEntry(0), fake(2));
    EXPECT_EQ(lists.use(2), &lists.at(2));
    lists.use(EVENT_SLOT_CAPACITY - 1);
    EXPECT_EQ(lists.getBuilt(), EVENT_SLOT_CAPACITY);
    EXPECT_EQ(lists.at(0).getCount(), 1) << "building the rest leaves the built ones alone";
}

namespace {

// A registry that takes every name, on its own, outside any manager.
class AnyNameRegistry : public Manager {
public:
    bool isValid(std::string) override { return true; }
};

} // namespace

// A slot with no room for its list refuses the registration and is not
// counted; once there is room the same name registers as if new.
TEST(RegistryLists, ASlotWithoutRoomIsRefusedAndTheRegistryGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under a limit on the address space";
#endif
    const int faults = runInChild([]() -> int {
        auto registry = std::make_unique<AnyNameRegistry>();
        registry->registerInterest(fake(0), "first");
        MemoryHog hog;
        if (MemoryHog::limitToPresentSize() != 0 || !hog.takeAll())
            return 64;
        int fault = 0;
        if (registry->registerInterest(fake(1), "second") != -1)
            fault |= 1;
        if (registry->getEventCount() != 1)
            fault |= 2;
        hog.releaseAll();
        if (MemoryHog::liftLimit() != 0)
            return 64;
        if (registry->registerInterest(fake(1), "second") != 2)
            fault |= 4;
        const ObjectList *second = registry->getEventList(1);
        if (second == nullptr || second->getCount() != 1 || second->getEntry(0) != fake(1))
            fault |= 8;
        return fault;
    });
    EXPECT_EQ(0, faults) << "1: registered without room, 2: a slot counted, 4: no registration once there was "
                            "room, 8: the list after it, 64: the child could not be set up, -1: a crash";
}
