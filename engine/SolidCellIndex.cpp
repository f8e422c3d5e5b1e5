// The count of solid objects by cell.
#include "SolidCellIndex.h"

#include <cstring>

// An emptied world has brought every count back to zero by itself, so the
// 2 MB are written only when counts were left behind.
void SolidCellIndex::clear() {
    if (counted != 0)
        memset(cells, 0, sizeof cells);
    counted = 0;
}
