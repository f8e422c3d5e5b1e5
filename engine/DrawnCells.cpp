// The record of drawn cells: one bit a cell of the window, row by row.
#include "DrawnCells.h"

#include <cstddef>

// Sized for no window: whatever window the first swap finds is erased whole.
DrawnCells::DrawnCells() : rows(0), columns(0), wordsPerRow(0), invalidations(0) {}

void DrawnCells::restart(int newRows, int newColumns) {
    rows = newRows > 0 ? newRows : 0;
    columns = newColumns > 0 ? newColumns : 0;
    wordsPerRow = (columns + kBits - 1) / kBits;
    invalidations = 0;
    marks.assign(static_cast<std::size_t>(rows) * wordsPerRow, 0);
}

void DrawnCells::invalidate(Invalidation why) { invalidations |= why; }

int DrawnCells::getInvalidations() const { return invalidations; }

bool DrawnCells::holdsFor(int windowRows, int windowColumns) const {
    return invalidations == 0 && windowRows == rows && windowColumns == columns;
}

void DrawnCells::addMarks(const DrawnCells &other) {
    if (other.rows != rows || other.columns != columns) {
        invalidate(RESIZE);
        return;
    }
    for (size_t i = 0; i < marks.size(); i++)
        marks[i] |= other.marks[i];
}

void DrawnCells::clearMarks() { marks.assign(marks.size(), 0); }
