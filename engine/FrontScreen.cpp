// The picture on the terminal and the diff of each frame against it.
#include "FrontScreen.h"

#include <new>

namespace {

// Rewriting a few unchanged cells that already have the look in force can
// be cheaper than any cursor move over them.
const int kMaxWrittenOver = 4;

const chtype kSendable = A_CHARTEXT | A_BOLD | A_COLOR;

// No look packs to this: marks a change already sent.
const int kSent = -1;

} // namespace

FrontScreen::FrontScreen()
    : valid(false), height(0), width(0), room(0), kept(kSendable), changes(), changeCount(0), looks() {}

void FrontScreen::invalidate() {
    valid = false;
    changeCount = 0;
}

bool FrontScreen::takeFrom(WINDOW *window, bool colour) {
    valid = false;
    changeCount = 0;
    height = getmaxy(window) > 0 ? getmaxy(window) : 0;
    width = getmaxx(window) > 0 ? getmaxx(window) : 0;
    kept = colour ? kSendable : (A_CHARTEXT | A_BOLD);
    const size_t needed = static_cast<size_t>(height) * width;
    if (needed > room) {
        cells.reset(new (std::nothrow) chtype[needed]);
        run.reset(new (std::nothrow) chtype[width + 1]);
        room = cells != nullptr && run != nullptr ? needed : 0;
        if (room == 0)
            return false;
    } else if (needed > 0) {
        // The run must hold a whole row, also a wider one in the same room.
        run.reset(new (std::nothrow) chtype[width + 1]);
        if (run == nullptr) {
            room = 0;
            return false;
        }
    }
    int cursorY = 0;
    int cursorX = 0;
    getyx(window, cursorY, cursorX);
    for (int y = 0; y < height; y++) {
        const int got = mvwinchnstr(window, y, 0, run.get(), width);
        for (int x = 0; x < width; x++)
            cells[static_cast<size_t>(y) * width + x] = x < got ? run[x] & kept : ' ';
    }
    wmove(window, cursorY, cursorX);
    valid = true;
    return true;
}

bool FrontScreen::isSendable(chtype cell) {
    const chtype glyph = cell & A_CHARTEXT;
    return (cell & ~kSendable) == 0 && glyph >= ' ' && glyph <= '~';
}

bool FrontScreen::compareRun(WINDOW *window, int y, int x, int count) {
    if (!valid || y < 0 || y >= height || x < 0 || x + count > width)
        return false;
    const int got = mvwinchnstr(window, y, x, run.get(), count);
    return compareCells(run.get(), y, x, got);
}

bool FrontScreen::compareCells(const chtype *source, int y, int x, int count) {
    if (!valid || y < 0 || y >= height || x < 0 || x + count > width)
        return false;
    const chtype *shown = &cells[static_cast<size_t>(y) * width + x];
    for (int i = 0; i < count; i++) {
        const chtype cell = source[i];
        if ((cell & kept) == shown[i])
            continue;
        if (!isSendable(cell) || changeCount == kMaxChanges)
            return false;
        changes[changeCount++] = {y, x + i, cell & kept, 0};
    }
    return true;
}

// The look in force first, then the others in the order they first occur:
// one change of attributes for each look the frame needs, at most. Looks
// beyond the table's room are set cell by cell, after the others.
void FrontScreen::sendChanges(TerminalWriter &writer, WINDOW *mirror) {
    int lookCount = 0;
    for (int i = 0; i < changeCount; i++) {
        Change &change = changes[i];
        change.look = writer.lookOf(change.cell);
        bool seen = false;
        for (int j = 0; j < lookCount && !seen; j++)
            seen = looks[j] == change.look;
        if (!seen && lookCount < kMaxLooks)
            looks[lookCount++] = change.look;
    }
    for (int i = 1; i < lookCount; i++)
        if (writer.hasLook(looks[i])) {
            const int inForce = looks[i];
            for (int j = i; j > 0; j--)
                looks[j] = looks[j - 1];
            looks[0] = inForce;
            break;
        }
    int mirrorY = 0;
    int mirrorX = 0;
    getyx(mirror, mirrorY, mirrorX);
    for (int pass = 0; pass <= lookCount; pass++)
        for (int i = 0; i < changeCount; i++) {
            Change &change = changes[i];
            if (change.look == kSent || (pass < lookCount && change.look != looks[pass]))
                continue;
            writer.setLook(change.look);
            approach(writer, change);
            writer.put(static_cast<char>(change.cell & A_CHARTEXT));
            cells[static_cast<size_t>(change.row) * width + change.column] = change.cell;
            change.look = kSent;
        }
    // The changes lie in row order: each run of neighbours in one call.
    for (int first = 0; first < changeCount;) {
        int end = first + 1;
        while (end < changeCount && changes[end].row == changes[first].row &&
               changes[end].column == changes[end - 1].column + 1)
            end++;
        const Change &start = changes[first];
        mvwaddchnstr(mirror, start.row, start.column, &cells[static_cast<size_t>(start.row) * width + start.column],
                     end - first);
        first = end;
    }
    wmove(mirror, mirrorY, mirrorX);
    changeCount = 0;
}

// Over a short gap on the cursor's row, cells whose look is the one in
// force are written again as they stand where that is cheapest.
void FrontScreen::approach(TerminalWriter &writer, const Change &change) {
    const int gap = change.column - writer.getCursorColumn();
    if (writer.getCursorRow() == change.row && gap > 0 && gap <= kMaxWrittenOver &&
        gap <= writer.moveCost(change.row, change.column)) {
        const chtype *over = &cells[static_cast<size_t>(change.row) * width + writer.getCursorColumn()];
        bool same = true;
        for (int i = 0; i < gap && same; i++)
            same = isSendable(over[i]) && writer.hasLook(writer.lookOf(over[i]));
        if (same) {
            for (int i = 0; i < gap; i++)
                writer.put(static_cast<char>(over[i] & A_CHARTEXT));
            return;
        }
    }
    writer.moveTo(change.row, change.column);
}

// A run of plain blanks to the end of a row is cleared, not written.
void FrontScreen::recolourPlain(TerminalWriter &writer, int rows) {
    if (!valid)
        return;
    const chtype plainBlank = ' ';
    for (int y = 0; y < rows && y < height; y++) {
        const chtype *row = cells.get() + static_cast<size_t>(y) * width;
        int end = width;
        while (end > 0 && row[end - 1] == plainBlank)
            end--;
        for (int x = 0; x < end; x++) {
            if (PAIR_NUMBER(row[x]) != 0)
                continue;
            writer.moveTo(y, x);
            writer.setLook(TerminalWriter::look((row[x] & A_BOLD) != 0, -1, -1));
            writer.put(static_cast<char>(row[x] & A_CHARTEXT));
        }
        if (end < width) {
            writer.moveTo(y, end);
            writer.clearToEndOfRow();
        }
    }
}
