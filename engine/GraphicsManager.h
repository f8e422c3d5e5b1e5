// Owns the terminal screen: the ncurses set-up, the colour pairs, the one
// full-screen buffer window that every object draws into each frame.
#ifndef QUILLMERE_GRAPHICSMANAGER_H
#define QUILLMERE_GRAPHICSMANAGER_H

#include <cstdio>
#include <string>

#include "DrawnCells.h"
#include "Manager.h"
#include "Palette.h"
#include "Position.h"

// The terminal library's window, declared as the library declares it: the
// rest of that library stays in the engine's own sources.
struct _win_st;
typedef struct _win_st WINDOW;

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
    bool isScreenOpen() const;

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

    // Shut down, on stdout and stdin again, nothing registered, and the
    // frames sent as cell changes wherever the terminal allows.
    void reset();

    // Frames go out as the cells that changed, written with the terminal's
    // own strings; where the terminal cannot be driven so, or unwanted
    // (to compare the two), ncurses refreshes the screen itself. Takes
    // effect at the next startUp.
    void setCellChangesWanted(bool wanted);
    bool isSendingCellChanges() const { return cellChanges; }
    // Why the terminal of the last start-up takes ncurses' refresh, or null.
    const char *whyNcursesRefresh() const;

    // For a start-up that fails once the screen is open: gives the terminal
    // back, so that the reason the game manager keeps can be read. Returns -1.
    int abandonStart();

private:
    // What only ncurses and terminfo can describe: the screen, the cell
    // changes' picture and writer, the blank and the copy of the buffer.
    struct Terminal;
    static Terminal &theTerminal();

    GraphicsManager();
    GraphicsManager(const GraphicsManager &) = delete;
    GraphicsManager &operator=(const GraphicsManager &) = delete;

    int openScreen();
    void takeFlowControl();
    void watchResizes();
    void takeResize();
    int refreshScreen(bool send);
    int repaintWhole(bool send);
    bool repaintPending() const;
    bool findChanges();
    void restartCopy(bool blankKnown);
    int sendChanges(bool send);
    void keepUnsent(bool sent);
    int blankOurselves(bool alternate);
    WINDOW *shownPicture() const;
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
    void keepUnsentFrame(bool shown);

    WINDOW *buffer;
    bool graphicsStarted;
    int vertical;
    int horizontal;
    // In static storage, as the one manager is: nothing to ask memory for.
    Terminal &terminal;
    FILE *outputStream;
    FILE *inputStream;
    // A pad, which no resize clips.
    WINDOW *heldPicture;
    // The last frame, where the line or its reader held it back: newer than
    // the terminal's picture, and the one a pause must show.
    WINDOW *unsentFrame;
    bool unsentFrameNewer;

    // The cells drawn since the last whole erase.
    DrawnCells drawnCells;
    Palette palette;

    // The cell changes' path: the cells that may differ from the terminal's
    // picture beyond the frame's own (those drawn in the frames since the
    // last one sent), or all of them.
    bool cellChangesWanted;
    bool cellChanges;
    DrawnCells unsentCells;
    bool scanWhole;
    // Bytes went out that ncurses did not send, so its idea of the
    // terminal's attributes may be wrong.
    bool writtenPastNcurses;
};

#endif
