// The count of solid objects by cell.
#include "SolidCellIndex.h"

#include <cstdlib>
#include <cstring>

SolidCellIndex::~SolidCellIndex() { free(cells); }

// calloc: room this large comes straight from the system, already zero, and
// its pages are only taken as cells are used.
int SolidCellIndex::reserve() {
    if (cells == nullptr)
        cells = static_cast<int *>(calloc(BUCKETS, sizeof(int)));
    return cells == nullptr ? -1 : 0;
}

// An object that cannot be counted is noted nowhere, and the index says
// from then on that any cell may hold a solid object: a move walks the world.
bool SolidCellIndex::reserveOnPlace() {
    if (!unreserved && reserve() == 0)
        return true;
    unreserved = true;
    return false;
}

// An emptied world has brought every count back to zero by itself, so the
// 2 MB are written only when counts were left behind.
void SolidCellIndex::clear() {
    if (cells != nullptr && counted != 0)
        memset(cells, 0, BUCKETS * sizeof(int));
    counted = 0;
    unreserved = false;
}
