// The ncurses screen, its colour pairs and the one buffer window.
#include "GraphicsManager.h"

#include <cstdlib>
#include <cwchar>

#include <term.h>
#include <unistd.h>

GraphicsManager::GraphicsManager()
    : buffer(nullptr), graphicsStarted(false), vertical(0), horizontal(0), screen(nullptr), outputStream(stdout),
      inputStream(stdin) {}

namespace {

bool sameCell(const cchar_t &a, const cchar_t &b) {
    wchar_t textA[CCHARW_MAX + 1] = {};
    wchar_t textB[CCHARW_MAX + 1] = {};
    attr_t attributesA = 0;
    attr_t attributesB = 0;
    short pairA = 0;
    short pairB = 0;
    if (getcchar(&a, textA, &attributesA, &pairA, nullptr) == ERR ||
        getcchar(&b, textB, &attributesB, &pairB, nullptr) == ERR)
        return false;
    return wcscmp(textA, textB) == 0 && attributesA == attributesB && pairA == pairB;
}

} // namespace

GraphicsManager &GraphicsManager::getInstance() {
    static GraphicsManager instance;
    return instance;
}

void GraphicsManager::setTerminal(FILE *output, FILE *input) {
    outputStream = output;
    inputStream = input;
}

// A terminal such as "dumb" opens, but without cursor addressing every
// frame would scroll past; it is given back and refused.
bool GraphicsManager::canAddressCursor() {
    set_term(screen);
    const char *move = tigetstr("cup");
    if (move != nullptr && move != reinterpret_cast<char *>(-1))
        return true;
    endwin();
    delscreen(screen);
    screen = nullptr;
    return false;
}

// initscr would print its own message and end the process on a terminal it
// cannot open; newterm lets start-up fail and the caller log why.
int GraphicsManager::openScreen() {
    const char *term = getenv("TERM");
    const char *why = nullptr;
    if (term == nullptr || term[0] == '\0')
        why = "TERM is not set";
    else if (!isatty(fileno(outputStream)) || !isatty(fileno(inputStream)))
        why = "standard input and output must be a terminal";
    if (why == nullptr) {
        screen = newterm(term, outputStream, inputStream);
        if (screen == nullptr)
            why = "cannot open the terminal";
        else if (!canAddressCursor())
            why = "the terminal cannot move the cursor";
    }
    if (why != nullptr) {
        sayWhy(why);
        return -1;
    }
    set_term(screen);
    // Until its screen has been suspended and resumed once, ncurses flushes
    // after every cursor move, so a frame went out in dozens of writes; one
    // round here makes each frame a single write. Nothing is drawn yet.
    endwin();
    wrefresh(stdscr);
    // Without this every refresh polls the keyboard several times to give way
    // to typed keys; the game reads one key a frame and draws every frame whole.
    typeahead(-1);
    return 0;
}

void GraphicsManager::sayWhy(const char *why) {
    const char *term = getenv("TERM");
    if (term == nullptr || term[0] == '\0')
        fprintf(stderr, "quillmere: %s\n", why);
    else
        fprintf(stderr, "quillmere: %s (TERM=%s)\n", why, term);
}

int GraphicsManager::abandonStart(const char *why) {
    if (screen != nullptr)
        endwin();
    graphicsStarted = false;
    sayWhy(why);
    return -1;
}

int GraphicsManager::startUp() {
    if (graphicsStarted)
        return 0;
    if (screen == nullptr && openScreen() < 0)
        return -1;
    curs_set(0);
    buffer = newwin(0, 0, 0, 0);
    if (buffer == nullptr)
        return abandonStart("cannot make the screen's window");
    drawnCells.restart(0, 0);
    const int clearResult = clearok(buffer, TRUE);
    const int leaveResult = leaveok(buffer, TRUE);
    if (has_colors())
        start_color();
    vertical = getmaxy(stdscr);
    horizontal = getmaxx(stdscr);
    const int widthResult = horizontal;
    graphicsStarted = true;
    static const short kPairOrder[] = {7, 4, 2, 6, 1, 5, 3};
    for (short pair : kPairOrder)
        init_pair(pair, pair, COLOR_BLACK);
    const int boldResult = wattr_on(buffer, A_BOLD, nullptr);
    if (clearResult < 0 || leaveResult < 0 || widthResult < 0 || boldResult < 0)
        return abandonStart("the terminal refused the screen's settings");
    return 0;
}

// The screen is freed, not only left: the next start-up opens a new one, on
// whatever terminal is set by then.
void GraphicsManager::shutDown() {
    if (!graphicsStarted)
        return;
    endwin();
    graphicsStarted = false;
    freeScreen();
}

// Drawing after the shut-down (the rest of the frame in which the game ended)
// meets a null window, which ncurses refuses.
void GraphicsManager::freeScreen() {
    if (buffer != nullptr)
        delwin(buffer);
    buffer = nullptr;
    if (screen != nullptr)
        delscreen(screen);
    screen = nullptr;
    drawnCells.restart(0, 0);
}

void GraphicsManager::reset() {
    shutDown();
    // A start-up that failed after the screen was opened left it behind.
    freeScreen();
    vertical = 0;
    horizontal = 0;
    setTerminal(stdout, stdin);
    resetRegistry();
}

int GraphicsManager::drawCh(Position position, char ch, int colour) {
    if (buffer == nullptr)
        return -1;
    // Objects wait above the top row before they fall in; their cells would
    // only be refused by wmove, so they skip ncurses altogether.
    if (!insideBuffer(position))
        return 0;
    const bool oneCell = isOneCell(ch);
    if (oneCell)
        drawnCells.mark(position.getX(), position.getY());
    else
        drawnCells.invalidate(DrawnCells::SPREAD_CHARACTER);
    // The cell goes in whole, with the window's bold and its own colour pair,
    // exactly as waddch would render it against the plain blank background:
    // one call instead of setting and clearing the colour around the write.
    // Anything else is left to waddch, which also expands control characters.
    const chtype cell = static_cast<unsigned char>(ch) | (getattrs(buffer) & ~A_COLOR) | COLOR_PAIR(colour);
    const chtype background = getbkgd(buffer);
    if (oneCell && (background == 0 || background == ' '))
        mvwaddchnstr(buffer, position.getY(), position.getX(), &cell, 1);
    else
        mvwaddch(buffer, position.getY(), position.getX(), cell);
    return 0;
}

// The window's own size, not the one read at start-up: exactly the cells
// that wmove accepts, also after the terminal was resized.
bool GraphicsManager::insideBuffer(Position position) const {
    const int x = position.getX();
    const int y = position.getY();
    return x >= 0 && y >= 0 && x < getmaxx(buffer) && y < getmaxy(buffer);
}

int GraphicsManager::drawString(Position position, std::string text, Justification justification, int colour) {
    const int length = static_cast<int>(text.length());
    int startX = position.getX();
    if (justification == JUSTIFY_CENTRE || justification == JUSTIFY_CENTRE_ALT)
        startX -= length / 2;
    for (int i = 0; i < length; i++)
        drawCh(Position(startX + i, position.getY()), text[i], colour);
    return 0;
}

// A printable character fills exactly its own cell; waddch spreads any other
// over several (^A, a tab) or clears the rest of the line (a newline).
bool GraphicsManager::isOneCell(char ch) { return ch >= ' ' && ch <= '~'; }

// The buffer must be blank after the swap, so that a frame shows only what
// it drew.
int GraphicsManager::swapBuffers() {
    // The refresh does a pending repaint and forgets that it was pending.
    if (is_cleared(curscr) || is_cleared(buffer))
        drawnCells.invalidate(DrawnCells::REPAINT_PENDING);
    const int refreshResult = wrefresh(buffer);
    const int eraseResult = eraseBuffer();
    if (refreshResult < 0 || eraseResult < 0)
        return -1;
    return 0;
}

// Leaves the buffer exactly as werase would. Writing the background back into
// just the cells drawn spares ncurses the comparison of every cell of the
// screen that werase would mark as changed. Sized after the refresh, as a
// resize can also arrive inside it.
int GraphicsManager::eraseBuffer() {
    if (drawnCells.holdsFor(getmaxy(buffer), getmaxx(buffer)))
        return eraseDrawn();
    return eraseAll();
}

int GraphicsManager::eraseAll() {
    const int result = werase(buffer);
    drawnCells.restart(getmaxy(buffer), getmaxx(buffer));
    if (result == ERR || !takeBlank()) {
        drawnCells.invalidate(DrawnCells::BLANK_UNFIT);
        // takeBlank may have written into the first cell.
        if (result != ERR)
            werase(buffer);
    }
    return result;
}

// The blank to write back is what werase left in the first cell, as a plain
// character cell: the wide-character writes would add the window's bold to
// it. Written back there, it must read back exactly as werase left it; a
// null character, which waddchnstr takes for the end of the string, or a
// wide one would not, and then every frame is erased whole.
bool GraphicsManager::takeBlank() {
    cchar_t erased;
    if (win_wch(buffer, &erased) == ERR)
        return false;
    const chtype blank = winch(buffer);
    cchar_t written;
    if ((blank & A_CHARTEXT) == 0 || waddchnstr(buffer, &blank, 1) == ERR || win_wch(buffer, &written) == ERR ||
        !sameCell(erased, written))
        return false;
    blankRow.assign(getmaxx(buffer), blank);
    return true;
}

int GraphicsManager::eraseDrawn() {
    const int result = drawnCells.takeMarked(
        [this](int x, int y, int count) { return mvwaddchnstr(buffer, y, x, blankRow.data(), count) == ERR ? -1 : 0; });
    if (result < 0)
        return eraseAll();
    // As werase leaves it, should anything ever draw at the cursor.
    return wmove(buffer, 0, 0);
}

int GraphicsManager::getHorizontal() const { return horizontal; }

int GraphicsManager::getVertical() const { return vertical; }

WINDOW *GraphicsManager::getBuffer() const { return buffer; }

FILE *GraphicsManager::getInputStream() const { return inputStream; }

int GraphicsManager::colorNumFromStr(std::string name) {
    struct ColourName {
        const char *name;
        int number;
    };
    static const ColourName kColours[] = {
        {"white", 7}, {"yellow", 3}, {"magenta", 5}, {"blue", 4}, {"green", 2}, {"red", 1}, {"cyan", 6},
    };
    for (const ColourName &c : kColours)
        if (name == c.name)
            return c.number;
    return -1;
}

// ncurses keeps the picture it last refreshed to; copying it back is exact,
// colours and bold included, where the buffer itself was erased.
int GraphicsManager::drawShown() {
    if (buffer == nullptr || newscr == nullptr)
        return -1;
    drawnCells.invalidate(DrawnCells::PAUSED_COPY);
    return overwrite(newscr, buffer) == ERR ? -1 : 0;
}
