// The registry's lists, built as their slots come into use: a slot's list is
// built once, with every slot below it, and keeps its entries after that.
#include <memory>

#include <gtest/gtest.h>

#include "Object.h"
#include "RegistryLists.h"

namespace {

// The lists never dereference their entries, so distinct addresses will do.
char cells[4];
Object *fake(int i) { return reinterpret_cast<Object *>(&cells[i]); }

} // namespace

TEST(RegistryLists, UsingASlotBuildsItAndThoseBelowOnce) {
    // 4 MB of room: not for the stack.
    auto lists = std::make_unique<RegistryLists>();
    EXPECT_EQ(lists->getBuilt(), 0);
    lists->use(0).insert(fake(0));
    EXPECT_EQ(lists->getBuilt(), 1);
    lists->use(2).insert(fake(2));
    EXPECT_EQ(lists->getBuilt(), 3);
    EXPECT_TRUE(lists->at(1).isEmpty());
    EXPECT_EQ(lists->use(0).getCount(), 1) << "a second use does not build the list again";
    EXPECT_EQ(lists->at(2).getCount(), 1);
    EXPECT_EQ(lists->at(2).getEntry(0), fake(2));
    EXPECT_EQ(&lists->use(2), &lists->at(2));
    lists->use(EVENT_SLOT_CAPACITY - 1);
    EXPECT_EQ(lists->getBuilt(), EVENT_SLOT_CAPACITY);
    EXPECT_EQ(lists->at(0).getCount(), 1) << "building the rest leaves the built ones alone";
}
