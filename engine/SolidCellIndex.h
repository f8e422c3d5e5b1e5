// The world's solid objects counted by cell, so that a move onto a cell that
// holds nothing solid is known to be free without a walk over the world.
#ifndef QUILLMERE_SOLIDCELLINDEX_H
#define QUILLMERE_SOLIDCELLINDEX_H

#include "Position.h"

class SolidCellIndex {
public:
    // Constexpr, so a static index is constant-initialised: it stays in
    // zero-filled storage and its 512 pages are untouched until a cell is used.
    constexpr SolidCellIndex() : cells{}, counted(0) {}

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
        if (bucket >= 0)
            removeFrom(bucket);
        if (wanted >= 0)
            addTo(wanted);
        bucket = wanted;
    }

    // False only when no solid object but the one counted at `ownBucket`
    // can be at `where`; true sends the caller on its walk.
    bool mayHoldAnother(Position where, int ownBucket) const {
        const int bucket = bucketOf(where);
        return cells[bucket] - (ownBucket == bucket ? 1 : 0) != 0;
    }

    int getCounted() const { return counted; }
    // Forgets every count; objects still noting a bucket must not be placed again.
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

    int cells[BUCKETS];
    int counted;
};

#endif
