// The record of drawn cells on its own: every cell marked is handed back
// once, in runs along its row, however many there are, and each reason the
// record may miss a cell keeps it unfit until the next whole erase.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DrawnCells.h"

namespace {

struct CellRun {
    int x, y, count;
};

std::vector<CellRun> takeRuns(DrawnCells &cells) {
    std::vector<CellRun> runs;
    EXPECT_EQ(cells.takeMarked([&runs](int x, int y, int count) {
        runs.push_back({x, y, count});
        return 0;
    }),
              0);
    return runs;
}

TEST(DrawnCells, HandsBackEveryCellMarkedOnceInRunsRowByRowWithNoCap) {
    const int rows = 60;
    const int columns = 200;
    DrawnCells cells;
    cells.restart(rows, columns);
    // Every other row whole, past 4096 cells; runs across the 64-cell words,
    // the first and the last column, a cell marked twice.
    std::set<std::pair<int, int>> marked;
    for (int y = 0; y < rows; y += 2)
        for (int x = 0; x < columns; x++)
            marked.insert({x, y});
    for (int x = 60; x < 70; x++)
        marked.insert({x, 1});
    marked.insert({0, 3});
    marked.insert({columns - 1, 3});
    marked.insert({127, 5});
    marked.insert({128, 5});
    for (const auto &cell : marked)
        cells.mark(cell.first, cell.second);
    cells.mark(127, 5);
    ASSERT_GT(marked.size(), 4096u);
    EXPECT_TRUE(cells.holdsFor(rows, columns));

    std::set<std::pair<int, int>> handed;
    int lastRow = -1;
    for (const CellRun &run : takeRuns(cells)) {
        EXPECT_GE(run.y, lastRow) << "row by row";
        lastRow = run.y;
        EXPECT_GT(run.count, 0);
        for (int x = run.x; x < run.x + run.count; x++)
            EXPECT_TRUE(handed.insert({x, run.y}).second) << "cell " << x << "," << run.y << " handed back twice";
    }
    EXPECT_EQ(handed, marked);
    EXPECT_TRUE(takeRuns(cells).empty()) << "taken cells are unmarked";
    EXPECT_TRUE(cells.holdsFor(rows, columns));
}

TEST(DrawnCells, AVisitRefusedStopsThereAndLeavesNothingMarked) {
    DrawnCells cells;
    cells.restart(3, 10);
    cells.mark(1, 0);
    cells.mark(5, 1);
    cells.mark(7, 2);
    int visits = 0;
    EXPECT_EQ(cells.takeMarked([&visits](int, int, int) { return ++visits == 2 ? -1 : 0; }), -1);
    EXPECT_EQ(visits, 2);
    EXPECT_TRUE(takeRuns(cells).empty());
}

TEST(DrawnCells, AFreshRecordFitsNoWindow) {
    DrawnCells cells;
    EXPECT_FALSE(cells.holdsFor(24, 80));
    cells.mark(0, 0);
    EXPECT_EQ(cells.getInvalidations(), DrawnCells::RESIZE);
}

// Each one alone, on a record that held just before, and gone again after
// the restart that follows the whole erase.
TEST(DrawnCells, EachInvalidationLeavesTheRecordUnfitUntilTheNextRestart) {
    const int rows = 24;
    const int columns = 80;
    const struct {
        const char *name;
        void (*happen)(DrawnCells &);
        int windowRows, windowColumns;
        int invalidations;
    } cases[] = {
        {"the window lost a row", [](DrawnCells &) {}, rows - 1, columns, 0},
        {"the window gained a column", [](DrawnCells &) {}, rows, columns + 1, 0},
        {"a cell drawn right of the record", [](DrawnCells &c) { c.mark(columns, 0); }, rows, columns,
         DrawnCells::RESIZE},
        {"a cell drawn below the record", [](DrawnCells &c) { c.mark(0, rows); }, rows, columns, DrawnCells::RESIZE},
        {"a cell drawn left of the record", [](DrawnCells &c) { c.mark(-1, 0); }, rows, columns, DrawnCells::RESIZE},
        {"a repaint pending", [](DrawnCells &c) { c.invalidate(DrawnCells::REPAINT_PENDING); }, rows, columns,
         DrawnCells::REPAINT_PENDING},
        {"the paused copy", [](DrawnCells &c) { c.invalidate(DrawnCells::PAUSED_COPY); }, rows, columns,
         DrawnCells::PAUSED_COPY},
        {"a spread character", [](DrawnCells &c) { c.invalidate(DrawnCells::SPREAD_CHARACTER); }, rows, columns,
         DrawnCells::SPREAD_CHARACTER},
        {"an unfit blank", [](DrawnCells &c) { c.invalidate(DrawnCells::BLANK_UNFIT); }, rows, columns,
         DrawnCells::BLANK_UNFIT},
    };
    for (const auto &c : cases) {
        DrawnCells cells;
        cells.restart(rows, columns);
        cells.mark(3, 4);
        ASSERT_TRUE(cells.holdsFor(rows, columns)) << c.name;
        c.happen(cells);
        EXPECT_FALSE(cells.holdsFor(c.windowRows, c.windowColumns)) << c.name;
        EXPECT_EQ(cells.getInvalidations(), c.invalidations) << c.name;
        cells.restart(c.windowRows, c.windowColumns);
        EXPECT_TRUE(cells.holdsFor(c.windowRows, c.windowColumns)) << c.name << ", after the restart";
        EXPECT_EQ(cells.getInvalidations(), 0) << c.name << ", after the restart";
    }
}

} // namespace
