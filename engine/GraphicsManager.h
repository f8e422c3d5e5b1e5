// Owns the terminal screen: the ncurses set-up, the colour pairs, the one
// full-screen buffer window that every object draws into each frame.
#ifndef QUILLMERE_GRAPHICSMANAGER_H
#define QUILLMERE_GRAPHICSMANAGER_H

#include <cstdio>
#include <string>
#include <vector>

#include <curses.h>

#include "DrawnCells.h"
#include "Manager.h"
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

    static int colorNumFromStr(std::string name);

    // The streams the screen is opened on; stdout and stdin unless a test
    // hands in a pseudo-terminal. Takes effect at the next startUp.
    void setTerminal(FILE *output, FILE *input);
    FILE *getInputStream() const;

    // Draws the picture last shown into the buffer again, so that a frame
    // can show it without asking the objects to draw.
    int drawShown();

    // Shut down, on stdout and stdin again, nothing registered.
    void reset();

    // For a start-up that fails once the screen is open: gives the terminal
    // back, then says why on stderr, where it can be read. Returns -1.
    int abandonStart(const char *why);

private:
    GraphicsManager();
    GraphicsManager(const GraphicsManager &) = delete;
    GraphicsManager &operator=(const GraphicsManager &) = delete;

    int openScreen();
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

    // The cells drawn since the last whole erase, and a row of the blank
    // that erase left in every cell.
    DrawnCells drawnCells;
    std::vector<chtype> blankRow;
};

#endif
