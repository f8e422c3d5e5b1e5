// The cells drawn into the buffer window since its last whole erase, so that
// the swap can blank just those and leave the window as a whole erase would.
#ifndef QUILLMERE_DRAWNCELLS_H
#define QUILLMERE_DRAWNCELLS_H

#include <cstdint>
#include <vector>

class DrawnCells {
public:
    // The whole buffer is erased instead of the cells drawn when
    // - the window is not the size it had at the last whole erase (a resize,
    //   also one that arrives inside the refresh, or a cell drawn past it);
    // - a repaint of the whole screen was pending at the swap (the frame
    //   after a resume, a terminal whose picture was lost);
    // - the last picture was copied back into the buffer (a paused frame);
    // - a character was drawn that waddch spreads over several cells (a tab,
    //   ^A) or that clears the rest of its line (a newline);
    // - the blank a whole erase left does not read back the same when written
    //   into one cell, so no partial erase could match it.
    enum Invalidation {
        RESIZE = 1 << 0,
        REPAINT_PENDING = 1 << 1,
        PAUSED_COPY = 1 << 2,
        SPREAD_CHARACTER = 1 << 3,
        BLANK_UNFIT = 1 << 4,
    };

    DrawnCells();

    // A fresh record after a whole erase of a window of this size.
    void restart(int rows, int columns);
    void mark(int x, int y);
    void invalidate(Invalidation why);
    // The invalidations since the restart, or'ed together; 0 for none.
    int getInvalidations() const;
    // Whether blanking the marked cells of a window of this size leaves it
    // exactly as a whole erase would.
    bool holdsFor(int rows, int columns) const;

    // Calls visit(x, y, count) for each run of marked cells along a row, row
    // by row, then unmarks them all; a negative result stops the visit and
    // is returned.
    template <typename Visit> int takeMarked(Visit visit);
    // The same visit, the marks kept.
    template <typename Visit> int visitMarked(Visit visit) const;

    // Marks every cell the other record marks too; a record of another
    // size cannot say which cells those are, and this one stops holding.
    void addMarks(const DrawnCells &other);
    void clearMarks();

private:
    static const int kBits = 64;

    int rows;
    int columns;
    int wordsPerRow;
    int invalidations;
    std::vector<uint64_t> marks;
};

// Unsigned, so that one comparison refuses a negative coordinate too.
inline void DrawnCells::mark(int x, int y) {
    const unsigned column = static_cast<unsigned>(x);
    const unsigned row = static_cast<unsigned>(y);
    if (column >= static_cast<unsigned>(columns) || row >= static_cast<unsigned>(rows)) {
        invalidate(RESIZE);
        return;
    }
    marks[row * wordsPerRow + column / 64u] |= uint64_t(1) << (column % 64u);
}

template <typename Visit> int DrawnCells::visitMarked(Visit visit) const {
    for (int y = 0; y < rows; y++)
        for (int word = 0; word < wordsPerRow; word++) {
            uint64_t bits = marks[y * wordsPerRow + word];
            while (bits != 0) {
                const int first = __builtin_ctzll(bits);
                const uint64_t fromFirst = ~(bits >> first);
                const int length = fromFirst == 0 ? kBits : __builtin_ctzll(fromFirst);
                const int result = visit(word * kBits + first, y, length);
                if (result < 0)
                    return result;
                bits = first + length >= kBits ? 0 : bits & (~uint64_t(0) << (first + length));
            }
        }
    return 0;
}

template <typename Visit> int DrawnCells::takeMarked(Visit visit) {
    const int result = visitMarked(visit);
    clearMarks();
    return result;
}

#endif
