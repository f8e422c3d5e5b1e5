// The count of solid objects by cell: a free cell is known free, the mover's
// own count does not block it, and folded cells err towards a walk.
#include <cstring>
#include <memory>
#include <new>

#include <gtest/gtest.h>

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
    EXPECT_EQ(index->getCounted(), 0);
    int stillFree = 0;
    for (int y = 0; y < 16384; y++)
        for (int x = 0; x < 32; x++)
            stillFree += index->mayHoldAnother(Position(x, y), -1) ? 0 : 1;
    EXPECT_EQ(stillFree, SolidCellIndex::BUCKETS);
    index->~SolidCellIndex();
}
