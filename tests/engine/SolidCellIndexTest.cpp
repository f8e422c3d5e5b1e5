// The count of solid objects by cell: a free cell is known free, the mover's
// own count does not block it, and folded cells err towards a walk.
#include <cstring>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "MemoryHog.h"
#include "Position.h"
#include "SolidCellIndex.h"

namespace {

std::unique_ptr<SolidCellIndex> emptyIndex() { return std::make_unique<SolidCellIndex>(); }

} // namespace

TEST(SolidCellIndex, CountedCellHoldsAnotherButNotTheMoverItself) {
    auto index = emptyIndex();
    int mover = -1;
    int other = -1;
    EXPECT_FALSE(index->mayHoldAnother(Position(10, 5), mover));
    index->place(other, true, Position(10, 5));
    EXPECT_TRUE(index->mayHoldAnother(Position(10, 5), mover));
    EXPECT_FALSE(index->mayHoldAnother(Position(11, 5), mover));

    index->place(mover, true, Position(10, 5));
    index->place(other, false, Position(10, 5));
    EXPECT_EQ(other, -1) << "an object that no longer counts notes no bucket";
    EXPECT_FALSE(index->mayHoldAnother(Position(10, 5), mover)) << "the mover alone does not block its own cell";
    EXPECT_EQ(index->getCounted(), 1);
}

TEST(SolidCellIndex, MovesCarryTheCountAndRepeatedPlacesCountOnce) {
    auto index = emptyIndex();
    int object = -1;
    const int none = -1;
    for (int i = 0; i < 3; i++)
        index->place(object, true, Position(3, 4));
    EXPECT_EQ(index->getCounted(), 1);
    index->place(object, true, Position(3, 5));
    EXPECT_FALSE(index->mayHoldAnother(Position(3, 4), none));
    EXPECT_TRUE(index->mayHoldAnother(Position(3, 5), none));
    EXPECT_EQ(object, SolidCellIndex::bucketOf(Position(3, 5)));
}

// Folded cells share a bucket, so a cell's count may be another's: that only
// costs a walk. Negative and far positions fold into the table as well.
TEST(SolidCellIndex, FoldedCellsShareACountAndEveryPositionFolds) {
    auto index = emptyIndex();
    int object = -1;
    const int none = -1;
    index->place(object, true, Position(7, 9));
    for (const Position &twin : {Position(7 + 32, 9), Position(7, 9 + 16384), Position(7 - 32, 9 - 16384)})
        EXPECT_TRUE(index->mayHoldAnother(twin, none)) << twin.getX() << "," << twin.getY();
    for (const Position &far : {Position(-1, -1), Position(-2147483647 - 1, 2147483647), Position(400, -30)}) {
        const int bucket = SolidCellIndex::bucketOf(far);
        EXPECT_GE(bucket, 0);
        EXPECT_LT(bucket, SolidCellIndex::BUCKETS);
    }
}

// One count left is as much a count as many.
TEST(SolidCellIndex, ClearForgetsEveryCount) {
    for (int objects = 1; objects <= 3; objects++) {
        auto index = emptyIndex();
        for (int i = 0; i < objects; i++) {
            int bucket = -1;
            index->place(bucket, true, Position(i + 1, i + 1));
        }
        index->clear();
        EXPECT_EQ(index->getCounted(), 0) << objects;
        for (int i = 0; i < objects; i++)
            EXPECT_FALSE(index->mayHoldAnother(Position(i + 1, i + 1), -1)) << objects << " objects, cell " << i;
    }
}

// Built on storage full of old bytes, as a reused heap block or a stack frame
// can be: the index must start empty by itself, not by the zeroing of
// static storage.
TEST(SolidCellIndex, IndexBuiltOnUsedMemoryStartsEmpty) {
    std::unique_ptr<unsigned char[]> storage(new unsigned char[sizeof(SolidCellIndex)]);
    std::memset(storage.get(), 0x5a, sizeof(SolidCellIndex));
    SolidCellIndex *index = new (storage.get()) SolidCellIndex;
    ASSERT_EQ(0, index->reserve());
    EXPECT_EQ(index->getCounted(), 0);
    int stillFree = 0;
    for (int y = 0; y < 16384; y++)
        for (int x = 0; x < 32; x++)
            stillFree += index->mayHoldAnother(Position(x, y), -1) ? 0 : 1;
    EXPECT_EQ(stillFree, SolidCellIndex::BUCKETS);
    index->~SolidCellIndex();
}

// Counts that cannot be reserved know no cell to be free: every move walks
// the world, slower but right, until the world is emptied and room found.
TEST(SolidCellIndex, WithoutRoomForItsCountsEveryCellMayHoldAnother) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under a limit on the address space";
#endif
    const int faults = runInChild([]() -> int {
        auto index = emptyIndex();
        MemoryHog hog;
        if (MemoryHog::limitToPresentSize() != 0 || !hog.takeAll())
            return 64;
        int fault = 0;
        if (index->mayHoldAnother(Position(7, 7), -1))
            fault |= 1;
        int object = -1;
        index->place(object, true, Position(3, 3));
        if (object != -1 || index->getCounted() != 0)
            fault |= 2;
        if (!index->mayHoldAnother(Position(3, 3), -1) || !index->mayHoldAnother(Position(9, 9), -1))
            fault |= 4;
        hog.releaseAll();
        if (MemoryHog::liftLimit() != 0)
            return 64;
        int another = -1;
        index->place(another, true, Position(4, 4));
        if (!index->mayHoldAnother(Position(3, 3), -1))
            fault |= 8;
        index->clear();
        index->place(another, true, Position(4, 4));
        if (index->mayHoldAnother(Position(3, 3), -1) || !index->mayHoldAnother(Position(4, 4), -1))
            fault |= 16;
        return fault;
    });
    EXPECT_EQ(0, faults) << "1: a cell not free before anything counted, 2: counted without room, 4: a cell "
                            "free without the counts, 8: free again before the world was emptied, 16: the counts "
                            "after it, 64: the child could not be set up, -1: a crash";
}
