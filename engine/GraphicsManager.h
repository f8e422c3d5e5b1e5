// Owns the terminal screen: the ncurses set-up, the colour pairs, the one
// full-screen buffer window that every object draws into each frame.
#ifndef QUILLMERE_GRAPHICSMANAGER_H
#define QUILLMERE_GRAPHICSMANAGER_H

#include <cstdio>
#include <string>
#include <vector>

#include <curses.h>
#include <termios.h>

#include "DrawnCells.h"
#include "Manager.h"
#include "Palette.h"
#include "Position.h"

enum Justification {
    JUSTIFY_LEFT = 0,
    JUSTIFY_CENTRE = 1,
    JUSTIFY_CENTRE_ALT = 2,
};

class GraphicsManager : public Manager {
public:
    static GraphicsManager &getInstance();

    int startUp() override;
    void shutDown() override;

    int drawCh(Position position, char ch, int colour);
    int drawString(Position position, std::string text, Justification justification, int colour);
    int swapBuffers();

    int getHorizontal() const;
    int getVertical() const;
    // For reading back: the swap erases only the cells that drawCh drew, so
    // anything written into the window directly could outlive its frame.
    WINDOW *getBuffer() const;
    // Whether a screen was opened on the terminal and not yet freed: after a
    // start-up that failed, whether it failed only once the screen was up.
    bool isScreenOpen() const { return screen != nullptr; }

    static int colorNumFromStr(std::string name);
    // Whether the screen draws in colour: read from the environment at
    // each start-up.
    const Palette &getPalette() const;

    // The streams the screen is opened on; stdout and stdin unless a test
    // hands in a pseudo-terminal. Takes effect at the next startUp.
    void setTerminal(FILE *output, FILE *input);
    FILE *getInputStream() const;

    // Draws the picture last shown into the buffer again, so that a frame
    // can show it without asking the objects to draw: the one held, if any.
    int drawShown();
    // Keeps the picture last shown until released, whole, however the
    // terminal is resized meanwhile.
    int holdShown();
    void releaseShown();

    // Readies the terminal to be handed back: an alternate screen left blank,
    // or else a clean bottom row, where the cursor is left for the shell.
    int blankForLeaving();

    // Shut down, on stdout and stdin again, nothing registered.
    void reset();

    // For a start-up that fails once the screen is open: gives the terminal
    // back, so that the reason the game manager keeps can be read. Returns -1.
    int abandonStart();

private:
    GraphicsManager();
    GraphicsManager(const GraphicsManager &) = delete;
    GraphicsManager &operator=(const GraphicsManager &) = delete;

    int openScreen();
    void takeFlowControl();
    void holdTerminal(const termios &shellModes);
    int refreshScreen();
    bool lineBacklogged() const;
    static void sayWhy(const char *why);
    bool canAddressCursor();
    bool insideBuffer(Position position) const;
    void freeScreen();
    static bool isOneCell(char ch);
    int eraseBuffer();
    int eraseAll();
    int eraseDrawn();
    bool takeBlank();

    WINDOW *buffer;
    bool graphicsStarted;
    int vertical;
    int horizontal;
    SCREEN *screen;
    FILE *outputStream;
    FILE *inputStream;
    // A pad, which no resize clips.
    WINDOW *heldPicture;

    // The cells drawn since the last whole erase, and a row of the blank
    // that erase left in every cell.
    DrawnCells drawnCells;
    std::vector<chtype> blankRow;
    Palette palette;
};

#endif
