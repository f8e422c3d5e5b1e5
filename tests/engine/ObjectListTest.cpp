// The fixed list of object pointers and its cursor: return values, the
// records of its thresholds and limits, order on removal, live walks.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogManager.h"
#include "LogRecords.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "TestTerminal.h"

namespace {

// The list never dereferences its entries, so distinct addresses will do.
char cells[OBJECT_LIST_CAPACITY + 1];
// Valid for i from 0 to OBJECT_LIST_CAPACITY inclusive: the one cell beyond the capacity gives the
// insert into a full list an address of its own.
Object *fake(int i) { return reinterpret_cast<Object *>(&cells[i]); }

class ObjectListLog : public ::testing::Test {
protected:
    void SetUp() override { LogManager::getInstance().startUp(true); }
    // Rereads the whole log on each call, so back() is the latest record at that moment.
    std::vector<std::string> records() const { return logMessages(dir.readLog()); }

    TempWorkDir dir;
};

std::vector<Object *> walk(const ObjectList &list) {
    std::vector<Object *> seen;
    for (ObjectListIterator it(&list); !it.isDone(); it.next())
        seen.push_back(it.currentObject());
    return seen;
}

} // namespace

TEST_F(ObjectListLog, InsertRecordsOnlyAtCounts100And300And499ThenRefusesWhenFull) {
    // A list of 5000 pointers does not belong on the stack; being static, it
    // is emptied first for a repeated run.
    static ObjectList list;
    list.clear();
    for (int i = 0; i < OBJECT_LIST_CAPACITY; i++)
        ASSERT_EQ(0, list.insert(fake(i))) << "insert #" << i;
    EXPECT_TRUE(list.isFull());
    // A full list answers with its capacity, not with -1, and its count stays put.
    EXPECT_EQ(OBJECT_LIST_CAPACITY, list.insert(fake(OBJECT_LIST_CAPACITY)));
    EXPECT_EQ(OBJECT_LIST_CAPACITY, list.getCount());

    std::vector<std::string> inserted, other;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    for (const std::string &m : records())
        (m.rfind("Inserted Object", 0) == 0 ? inserted : other).push_back(m);
    EXPECT_EQ((std::vector<std::string>{"Inserted Object 100.", "Inserted Object 300.", "Inserted Object 499."}),
              inserted);
    // One for the test, one for the refused insert.
    EXPECT_EQ((std::vector<std::string>{"LogManger started successfully.", "ObjectList is full.",
                                        "ObjectList is full."}),
              other);
}

TEST_F(ObjectListLog, RemovalAnswersAndRecords) {
    static ObjectList list;
    list.clear();
    // Three answers are told apart: 0 from an empty list, -1 when the pointer is not in it, 1 when
    // it was taken out.
    EXPECT_EQ(0, list.remove(fake(0)));
    list.insert(fake(0));
    EXPECT_EQ(-1, list.remove(fake(1)));
    EXPECT_EQ(1, list.remove(fake(0)));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.isFull());
    // The second empty-list record comes from isEmpty(), which records a true answer; isFull()
    // answering false leaves none.
    EXPECT_EQ((std::vector<std::string>{"LogManger started successfully.", "ObjectList is empty.",
                                        "Error: Error: no such object to be removed in the list",
                                        "Removing object then count = 0.", "ObjectList is empty."}),
              records());
}

TEST_F(ObjectListLog, RemovalTakesTheFirstEqualEntryAndKeepsTheOrder) {
    static ObjectList list;
    list.clear();
    // Taking out index 1 of 0, 1, 2, 1, 3 leaves 0, 2, 1, 3. Dropping the later 1 would leave 0,
    // 1, 2, 3, and filling the gap from the end 0, 3, 2, 1.
    for (int i : {0, 1, 2, 1, 3})
        list.insert(fake(i));
    EXPECT_EQ(1, list.remove(fake(1)));
    EXPECT_EQ((std::vector<Object *>{fake(0), fake(2), fake(1), fake(3)}), walk(list));
    EXPECT_EQ("Removing object then count = 4.", records().back());

    list.clear();
    EXPECT_EQ(0, list.getCount());
    // Still the record of the removal above: clear() writes none of its own.
    EXPECT_EQ("Removing object then count = 4.", records().back());
}

TEST(ObjectList, CopyIsIndependentOfTheOriginal) {
    static ObjectList original;
    original.clear();
    original.insert(fake(0));
    original.insert(fake(1));
    static ObjectList copy;
    // Assigned rather than initialised, because a static's initialiser runs once per process and a
    // repeated run would find the old copy.
    copy = original;
    original.insert(fake(2));
    copy.remove(fake(0));
    EXPECT_EQ((std::vector<Object *>{fake(0), fake(1), fake(2)}), walk(original));
    EXPECT_EQ((std::vector<Object *>{fake(1)}), walk(copy));
}

TEST(ObjectListIterator, WalkRereadsTheLiveCount) {
    static ObjectList list;
    list.clear();
    list.insert(fake(0));
    list.insert(fake(1));
    std::vector<Object *> seen;
    for (ObjectListIterator it(&list); !it.isDone(); it.next()) {
        seen.push_back(it.currentObject());
        // Only the first entry triggers the insert, so the walk ends. A count of 2 taken at the
        // start would miss the third entry.
        if (it.currentObject() == fake(0))
            list.insert(fake(2));
    }
    EXPECT_EQ((std::vector<Object *>{fake(0), fake(1), fake(2)}), seen);

    ObjectListIterator unattached;
    EXPECT_TRUE(unattached.isDone());
}
