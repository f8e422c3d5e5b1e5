// The world's solid objects counted by cell, so that a move onto a cell that
// holds nothing solid is known to be free without a walk over the world.
#ifndef QUILLMERE_SOLIDCELLINDEX_H
#define QUILLMERE_SOLIDCELLINDEX_H

#include "Position.h"

class SolidCellIndex {
public:
    // The 2 MB of counts are reserved by reserve, or by the first place,
    // not with the index: a program that never counts takes no room for them.
    constexpr SolidCellIndex() : cells(nullptr), counted(0), unreserved(false) {}
    ~SolidCellIndex();

    // Reserves the counts, zero-filled and untouched until a cell is used:
    // 0, or -1 when there is no room for them.
    int reserve();

    // Cells fold to 16384 rows of 32 columns: a world 5000 objects tall spans
    // some 10 000 rows, and a fold of 4096 made one move in four there walk
    // the world for nothing. Row-major, so a screen's cells use a page or two.
    static constexpr int BUCKETS = 16384 * 32;

    static int bucketOf(Position where) {
        const unsigned x = static_cast<unsigned>(where.getX()) & 31u;
        const unsigned y = static_cast<unsigned>(where.getY()) & 16383u;
        return static_cast<int>(y << 5 | x);
    }

    // Counts an object where it is now, or nowhere when it no longer counts.
    // `bucket` is the object's own note of where it is counted (-1: nowhere).
    void place(int &bucket, bool counts, Position where) {
        const int wanted = counts ? bucketOf(where) : -1;
        if (wanted == bucket)
            return;
        if (cells == nullptr && !reserveOnPlace())
            return;
        if (bucket >= 0)
            removeFrom(bucket);
        if (wanted >= 0)
            addTo(wanted);
        bucket = wanted;
    }

    // False only when no solid object but the one counted at `ownBucket`
    // can be at `where`; true sends the caller on its walk.
    bool mayHoldAnother(Position where, int ownBucket) const {
        // Without its counts the index knows nothing free, unless nothing counts.
        if (cells == nullptr)
            return unreserved;
        const int bucket = bucketOf(where);
        return cells[bucket] - (ownBucket == bucket ? 1 : 0) != 0;
    }

    int getCounted() const { return counted; }
    // Forgets every count; objects still noting a bucket must not be placed again.
    // The counts' room is kept.
    void clear();

private:
    void addTo(int bucket) {
        cells[bucket]++;
        counted++;
    }
    void removeFrom(int bucket) {
        cells[bucket]--;
        counted--;
    }

    SolidCellIndex(const SolidCellIndex &) = delete;
    SolidCellIndex &operator=(const SolidCellIndex &) = delete;
    bool reserveOnPlace();

    int *cells;
    int counted;
    // An object was to be counted and there was no room: every cell may then
    // hold one, until the index is cleared with the world.
    bool unreserved;
};

#endif
