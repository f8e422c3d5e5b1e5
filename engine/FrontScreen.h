// What the terminal shows, cell by cell, and a frame's changes to it: the
// cells of the buffer window that differ, sent grouped by their look so that
// the attributes change as seldom as the frame allows.
#ifndef QUILLMERE_FRONTSCREEN_H
#define QUILLMERE_FRONTSCREEN_H

#include <memory>

#include <curses.h>

#include "TerminalWriter.h"

class FrontScreen {
public:
    FrontScreen();

    // Nothing is known of the terminal's picture: the next frame must be
    // painted whole.
    void invalidate();
    bool isValid() const { return valid; }
    bool fits(int rows, int columns) const { return valid && rows == height && columns == width; }

    // The window's cells as what the terminal now shows; with colour off
    // the pairs are left out, as the terminal never sees them. False, the
    // picture unknown, where there is no room for it.
    bool takeFrom(WINDOW *window, bool colour);

    // Compares a run of the window's cells along a row with the picture
    // and keeps those that changed. False where a cell holds what the
    // writer cannot send (a wide or control character, attributes other
    // than bold and colour) or more cells changed than are kept: then
    // ncurses must paint the frame.
    bool compareRun(WINDOW *window, int y, int x, int count);
    // The same for cells already read: a copy of the window's.
    bool compareCells(const chtype *source, int y, int x, int count);
    int getChangeCount() const { return changeCount; }
    void dropChanges() { changeCount = 0; }

    // Sends the changes kept through the writer, the picture and the
    // mirror (ncurses' own picture of the terminal) updated to match.
    void sendChanges(TerminalWriter &writer, WINDOW *mirror);

    // Writes the cells of the terminal's own pair again, above the row
    // given, in the terminal's own colours, as they show once that pair
    // means them.
    void recolourPlain(TerminalWriter &writer, int rows);

    chtype cellAt(int y, int x) const { return cells[static_cast<size_t>(y) * width + x]; }

    // More changes than a frame of play makes by far; a frame with more is
    // painted whole anyway.
    static const int kMaxChanges = 4096;

private:
    struct Change {
        int row;
        int column;
        chtype cell;
        int look;
    };

    static bool isSendable(chtype cell);
    void approach(TerminalWriter &writer, const Change &change);

    static const int kMaxLooks = 64;

    bool valid;
    int height;
    int width;
    size_t room;
    chtype kept;
    std::unique_ptr<chtype[]> cells;
    std::unique_ptr<chtype[]> run;
    Change changes[kMaxChanges];
    int changeCount;
    int looks[kMaxLooks];
};

#endif
