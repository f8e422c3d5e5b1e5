// The objects of each type in world order: numbers for type strings, and the
// members kept in order through additions, removals and changes of type.
#include <vector>

#include <gtest/gtest.h>

#include "Object.h"
#include "ObjectList.h"
#include "TypeIndex.h"

TEST(TypeIndex, EachTypeStringHasOneNumberAndTheEmptyTypeIsZero) {
    EXPECT_EQ(TypeIndex::numberOf(""), 0);
    const int first = TypeIndex::numberOf("type-index-a");
    const int second = TypeIndex::numberOf("type-index-b");
    EXPECT_NE(first, second);
    EXPECT_NE(first, 0);
    EXPECT_EQ(TypeIndex::numberOf("type-index-a"), first);
    EXPECT_NE(TypeIndex::numberOf("Type-index-a"), first) << "types are compared exactly";
}

// A world of its own: the index is given the list it keeps order by.
class TypeIndexWorld : public ::testing::Test {
protected:
    Object *add(const char *type) {
        Object *object = new Object;
        object->setType(type);
        world.insert(object);
        index.add(object);
        return object;
    }

    ObjectList world;
    TypeIndex index;
};

TEST_F(TypeIndexWorld, MembersComeInWorldOrderAndLeaveOnRemoval) {
    Object *a = add("player");
    add("enemy");
    Object *b = add("player");
    const int player = TypeIndex::numberOf("player");
    EXPECT_EQ(index.membersOf(player), (std::vector<Object *>{a, b}));
    index.remove(a);
    EXPECT_EQ(index.membersOf(player), (std::vector<Object *>{b}));
    index.remove(a);
    EXPECT_EQ(index.membersOf(player), (std::vector<Object *>{b})) << "removing an absent object changes nothing";
    EXPECT_TRUE(index.membersOf(TypeIndex::numberOf("never-used-type")).empty());
}

// The last entry of the world is appended; any other is put back in its place.
TEST_F(TypeIndexWorld, ChangedTypeKeepsWorldOrder) {
    Object *first = add("player");
    Object *second = add("player");
    const int player = TypeIndex::numberOf("player");
    const int super = TypeIndex::numberOf("super");

    first->setType("super");
    index.retype(first, player, world);
    EXPECT_EQ(index.membersOf(player), (std::vector<Object *>{second}));
    EXPECT_EQ(index.membersOf(super), (std::vector<Object *>{first}));

    first->setType("player");
    index.retype(first, super, world);
    EXPECT_EQ(index.membersOf(player), (std::vector<Object *>{first, second})) << "back in its place, not at the end";
    EXPECT_TRUE(index.membersOf(super).empty());

    Object *last = add("enemy");
    last->setType("player");
    index.retype(last, TypeIndex::numberOf("enemy"), world);
    EXPECT_EQ(index.membersOf(player), (std::vector<Object *>{first, second, last}));

    index.clear();
    EXPECT_TRUE(index.membersOf(player).empty());
}
