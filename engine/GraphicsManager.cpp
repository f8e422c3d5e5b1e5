// The ncurses screen, its colour pairs (none where the player asks for no
// colour) and the one buffer window.
#include "GraphicsManager.h"
// Ahead of term.h, whose capability macros (columns, lines) would rewrite
// their declarations.
#include "FrontScreen.h"
#include "TerminalWriter.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include "SignalWatcher.h"
#include "StatusQuery.h"

struct GraphicsManager::Terminal {
    SCREEN *screen = nullptr;
    // A row of the blank that the last whole erase left in every cell.
    std::vector<chtype> blankRow;
    // The terminal's picture, and the writer of the cells that changed.
    FrontScreen front;
    TerminalWriter writer;
    // What the buffer holds, cell for cell, while nothing but drawCh and the
    // swap's own erase wrote to it since its last whole erase.
    std::unique_ptr<chtype[]> bufferCopy;
    size_t copyRoom = 0;
    int copyHeight = 0;
    int copyWidth = 0;
    bool copyHolds = false;

    void copyCell(int x, int y, chtype cell);
};

GraphicsManager::Terminal &GraphicsManager::theTerminal() {
    static Terminal terminal;
    return terminal;
}

GraphicsManager::GraphicsManager()
    : buffer(nullptr), graphicsStarted(false), vertical(0), horizontal(0), terminal(theTerminal()),
      outputStream(stdout), inputStream(stdin), heldPicture(nullptr), unsentFrame(nullptr), unsentFrameNewer(false),
      cellChangesWanted(true), cellChanges(false), scanWhole(true), writtenPastNcurses(false) {}

namespace {

// A resize the terminal announced, for the swap to take in before it sends
// anything, as ncurses' refresh does; ncurses' own handler is called too.
volatile sig_atomic_t resizeArrived = 0;
struct sigaction ncursesResize;

void onResize(int number) {
    resizeArrived = 1;
    if ((ncursesResize.sa_flags & SA_SIGINFO) == 0 && ncursesResize.sa_handler != SIG_DFL &&
        ncursesResize.sa_handler != SIG_IGN)
        ncursesResize.sa_handler(number);
}

// More than this still queued for the line and the frame's refresh waits:
// about two frames of play at 80x24.
const int kFrameBytes = 256;

// tigetstr answers (char *) -1 for a name that is no string capability.
bool present(const char *capability) { return capability != nullptr && capability != reinterpret_cast<char *>(-1); }

// What endwin would send, captured while terminfo may still be asked: the
// cursor to the last row, plain attributes, the cursor shown, the keypad
// and mouse back to normal, the alternate screen left.
std::string leaveSequence() {
    std::string leave;
    const auto add = [&leave](const char *sequence) {
        if (present(sequence))
            leave += sequence;
    };
    if (present(tigetstr("cup")))
        add(tiparm(tigetstr("cup"), LINES - 1, 0));
    for (const char *name : {"sgr0", "cnorm", "rmkx"})
        add(tigetstr(name));
    if (present(tigetstr("XM")))
        add(tiparm(tigetstr("XM"), 0));
    else if (present(tigetstr("kmous")))
        add("\033[?1000l");
    add(tigetstr("rmcup"));
    return leave;
}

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

// For a crash, or an end that cannot wait, to give the terminal back from
// a signal handler, where ncurses may not be called; and for a stop, to
// blank the screen first.
void holdTerminal(int fd, const termios &shellModes) {
    SignalWatcher::holdTerminal(fd, shellModes, leaveSequence().c_str(),
                                [] { return GraphicsManager::getInstance().blankForLeaving(); });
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
    set_term(terminal.screen);
    if (present(tigetstr("cup")))
        return true;
    endwin();
    delscreen(terminal.screen);
    terminal.screen = nullptr;
    return false;
}

// initscr would print its own message and end the process on a terminal it
// cannot open; newterm lets start-up fail and the caller log why.
int GraphicsManager::openScreen() {
    const char *term = getenv("TERM");
    const char *why = nullptr;
    termios shellModes = {};
    tcgetattr(fileno(outputStream), &shellModes);
    if (term == nullptr || term[0] == '\0')
        why = "TERM is not set";
    else if (!isatty(fileno(outputStream)) || !isatty(fileno(inputStream)))
        why = "standard input and output must be a terminal";
    if (why == nullptr) {
        terminal.screen = newterm(term, outputStream, inputStream);
        if (terminal.screen == nullptr)
            why = "cannot open the terminal";
        else if (!canAddressCursor())
            why = "the terminal cannot move the cursor";
    }
    if (why != nullptr) {
        sayWhy(why);
        return -1;
    }
    set_term(terminal.screen);
    // Until its screen has been suspended and resumed once, ncurses flushes
    // after every cursor move, so a frame went out in dozens of writes; one
    // round here makes each frame a single write. Nothing is drawn yet.
    endwin();
    wrefresh(stdscr);
    // Without this every refresh polls the keyboard several times to give way
    // to typed keys; the game reads one key a frame and draws every frame whole.
    typeahead(-1);
    takeFlowControl();
    holdTerminal(fileno(outputStream), shellModes);
    watchResizes();
    return 0;
}

// Once: a second screen keeps the handler, which already calls ncurses'.
void GraphicsManager::watchResizes() {
    struct sigaction current = {};
    if (sigaction(SIGWINCH, nullptr, &current) != 0 || current.sa_handler == onResize ||
        (current.sa_flags & SA_SIGINFO) != 0)
        return;
    ncursesResize = current;
    struct sigaction watch = current;
    watch.sa_handler = onResize;
    sigaction(SIGWINCH, &watch, nullptr);
}

// ncurses' refresh would take a resize in at its start and paint the frame
// at the new size; the frame's cell changes must do no less.
void GraphicsManager::takeResize() {
    if (resizeArrived == 0)
        return;
    resizeArrived = 0;
    winsize size = {};
    if (ioctl(fileno(outputStream), TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return;
    if (size.ws_row != LINES || size.ws_col != COLS)
        resizeterm(size.ws_row, size.ws_col);
}

// With flow control on, a Ctrl-S would stop the output and the game would
// block in its next write; the key is read as any other instead. The
// program mode keeps it off across a stop; endwin gives the shell's back.
void GraphicsManager::takeFlowControl() {
    const int fd = fileno(outputStream);
    termios modes;
    if (tcgetattr(fd, &modes) != 0 || (modes.c_iflag & IXON) == 0)
        return;
    modes.c_iflag &= ~IXON;
    if (tcsetattr(fd, TCSANOW, &modes) == 0)
        def_prog_mode();
}

void GraphicsManager::sayWhy(const char *why) {
    const char *term = getenv("TERM");
    if (term == nullptr || term[0] == '\0')
        fprintf(stderr, "quillmere: %s\n", why);
    else
        fprintf(stderr, "quillmere: %s (TERM=%s)\n", why, term);
}

int GraphicsManager::abandonStart() {
    if (terminal.screen != nullptr)
        endwin();
    graphicsStarted = false;
    return -1;
}

int GraphicsManager::startUp() {
    if (graphicsStarted)
        return 0;
    if (terminal.screen == nullptr && openScreen() < 0)
        return -1;
    curs_set(0);
    buffer = newwin(0, 0, 0, 0);
    if (buffer == nullptr)
        return abandonStart();
    drawnCells.restart(0, 0);
    const int clearResult = clearok(buffer, TRUE);
    const int leaveResult = leaveok(buffer, TRUE);
    palette.setColourOn(Palette::colourWanted(getenv("NO_COLOR")));
    if (palette.isColourOn() && has_colors())
        start_color();
    vertical = getmaxy(stdscr);
    horizontal = getmaxx(stdscr);
    const int widthResult = horizontal;
    graphicsStarted = true;
    palette.definePairs();
    const int boldResult = wattr_on(buffer, A_BOLD, nullptr);
    cellChanges = cellChangesWanted && terminal.writer.takeTerminal(palette.isColourOn() && has_colors(), vertical,
                                                                    horizontal, fileno(outputStream));
    terminal.front.invalidate();
    scanWhole = true;
    writtenPastNcurses = false;
    if (clearResult < 0 || leaveResult < 0 || widthResult < 0 || boldResult < 0)
        return abandonStart();
    return 0;
}

// The screen is freed, not only left: the next start-up opens a new one, on
// whatever terminal is set by then.
void GraphicsManager::shutDown() {
    if (!graphicsStarted)
        return;
    // A screen left for a stop is the shell's already. From the background
    // the blanking and endwin's modes would land on the foreground job's
    // screen and line editor: only the leave string goes out.
    if (!isendwin() && SignalWatcher::ownsTerminal()) {
        // Leaving the screen writes to the line too.
        SignalWatcher::beginRefresh();
        blankForLeaving();
        endwin();
        SignalWatcher::endRefresh();
    } else if (!isendwin())
        SignalWatcher::leaveFromBackground();
    SignalWatcher::releaseTerminal();
    graphicsStarted = false;
    freeScreen();
}

// Drawing after the shut-down (the rest of the frame in which the game ended)
// meets a null window, which ncurses refuses.
void GraphicsManager::freeScreen() {
    SignalWatcher::releaseTerminal();
    releaseShown();
    if (unsentFrame != nullptr)
        delwin(unsentFrame);
    unsentFrame = nullptr;
    unsentFrameNewer = false;
    if (buffer != nullptr)
        delwin(buffer);
    buffer = nullptr;
    if (terminal.screen != nullptr)
        delscreen(terminal.screen);
    terminal.screen = nullptr;
    drawnCells.restart(0, 0);
    terminal.front.invalidate();
    cellChanges = false;
}

void GraphicsManager::reset() {
    shutDown();
    // A start-up that failed after the screen was opened left it behind.
    freeScreen();
    vertical = 0;
    horizontal = 0;
    setTerminal(stdout, stdin);
    cellChangesWanted = true;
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
    const chtype cell =
        static_cast<unsigned char>(ch) | (getattrs(buffer) & ~A_COLOR) | COLOR_PAIR(palette.pairFor(colour));
    const chtype background = getbkgd(buffer);
    if (oneCell && (background == 0 || background == ' ')) {
        mvwaddchnstr(buffer, position.getY(), position.getX(), &cell, 1);
        terminal.copyCell(position.getX(), position.getY(), cell);
    } else {
        mvwaddch(buffer, position.getY(), position.getX(), cell);
        terminal.copyHolds = false;
    }
    return 0;
}

// The frame's diff reads the drawn cells from this copy, not back through
// ncurses; a cell past it leaves the copy unusable until the next whole
// erase.
void GraphicsManager::Terminal::copyCell(int x, int y, chtype cell) {
    if (!copyHolds)
        return;
    if (x >= copyWidth || y >= copyHeight) {
        copyHolds = false;
        return;
    }
    bufferCopy[static_cast<size_t>(y) * copyWidth + x] = cell;
}

// As blank as the window after a whole erase; without room, or without a
// blank that reads back the same, the diff reads the window instead.
void GraphicsManager::restartCopy(bool blankKnown) {
    terminal.copyHolds = false;
    terminal.copyHeight = getmaxy(buffer) > 0 ? getmaxy(buffer) : 0;
    terminal.copyWidth = getmaxx(buffer) > 0 ? getmaxx(buffer) : 0;
    const size_t cells = static_cast<size_t>(terminal.copyHeight) * terminal.copyWidth;
    if (!cellChanges || !blankKnown || cells == 0)
        return;
    if (cells > terminal.copyRoom) {
        terminal.bufferCopy.reset(new (std::nothrow) chtype[cells]);
        terminal.copyRoom = terminal.bufferCopy != nullptr ? cells : 0;
        if (terminal.bufferCopy == nullptr)
            return;
    }
    std::fill(terminal.bufferCopy.get(), terminal.bufferCopy.get() + cells, terminal.blankRow[0]);
    terminal.copyHolds = true;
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
// it drew. A frame the line cannot take yet is not lost: the next one sends
// the combined change. A game that is ending sends nothing more, and a frame
// that changes no cell asks the line nothing.
int GraphicsManager::swapBuffers() {
    // Ahead of the resize and the picture: the read may take a resize in.
    StatusQuery::getInstance().lookForAnswer();
    // The refresh does a pending repaint and forgets that it was pending.
    if (is_cleared(curscr) || is_cleared(buffer) || is_cleared(newscr))
        drawnCells.invalidate(DrawnCells::REPAINT_PENDING);
    SignalWatcher::beginRefresh();
    if (cellChanges)
        takeResize();
    const bool changesOnly = cellChanges && !repaintPending() && findChanges();
    const bool unchanged = changesOnly && terminal.front.getChangeCount() == 0;
    const bool send = !unchanged && SignalWatcher::endingSignal() == 0 && !lineBacklogged() &&
                      StatusQuery::getInstance().mayFrameGo(fileno(outputStream));
    int refreshResult = 0;
    if (!cellChanges)
        refreshResult = refreshScreen(send);
    else if (!changesOnly)
        refreshResult = repaintWhole(send);
    else
        refreshResult = sendChanges(send);
    if (cellChanges)
        keepUnsentFrame(send || unchanged);
    SignalWatcher::endRefresh();
    const int eraseResult = eraseBuffer();
    if (refreshResult < 0 || eraseResult < 0)
        return -1;
    return 0;
}

// ncurses' own refresh keeps a frame held back in newscr; the cell changes
// keep it here, only when one is held.
void GraphicsManager::keepUnsentFrame(bool shown) {
    unsentFrameNewer = false;
    if (shown)
        return;
    if (unsentFrame != nullptr && (getmaxy(unsentFrame) != getmaxy(buffer) || getmaxx(unsentFrame) != getmaxx(buffer))) {
        delwin(unsentFrame);
        unsentFrame = nullptr;
    }
    if (unsentFrame == nullptr)
        unsentFrame = newpad(getmaxy(buffer), getmaxx(buffer));
    unsentFrameNewer = unsentFrame != nullptr && overwrite(buffer, unsentFrame) != ERR;
}

// ncurses' own refresh. The buffer always goes to its picture of the
// screen, so a frame held back is sent with the next.
int GraphicsManager::refreshScreen(bool send) {
    if (wnoutrefresh(buffer) == ERR)
        return ERR;
    if (!send)
        return OK;
    // A frame that changes nothing sends nothing, and needs no answer.
    bool changes = is_cleared(curscr) || is_cleared(newscr);
    for (int y = 0; y < getmaxy(newscr) && !changes; y++)
        changes = is_linetouched(newscr, y);
    const int result = doupdate();
    if (changes && result != ERR)
        StatusQuery::getInstance().frameSent(fileno(outputStream));
    return result;
}

// The picture is unknown (the first frame, after a resume or a resize), or
// the terminal must first be taken back from the shell: ncurses paints it
// whole, and the cell changes go on from there.
bool GraphicsManager::repaintPending() const {
    return !terminal.front.fits(getmaxy(buffer), getmaxx(buffer)) || getmaxy(curscr) != getmaxy(buffer) ||
           getmaxx(curscr) != getmaxx(buffer) || is_cleared(curscr) || is_cleared(newscr) || is_cleared(buffer) ||
           isendwin();
}

// What ncurses last sent may no longer be what the terminal shows, nor its
// attributes those it last set. Turning bold on and off again through
// ncurses ends in a full reset, after which both agree; its idea of the
// cursor does not matter, as a whole repaint starts by clearing.
int GraphicsManager::repaintWhole(bool send) {
    if (!send)
        return 0;
    if (writtenPastNcurses && !isendwin()) {
        terminal.writer.resetThroughNcurses();
        terminal.writer.writeOut();
    }
    clearok(curscr, TRUE);
    touchwin(buffer);
    const int result = refreshScreen(true);
    const int height = getmaxy(buffer);
    const int width = getmaxx(buffer);
    terminal.writer.setSize(height, width);
    // Without room for the picture ncurses goes on refreshing, from the
    // picture it has just sent.
    if (!terminal.front.takeFrom(buffer, terminal.writer.isColourOn()))
        cellChanges = false;
    writtenPastNcurses = false;
    unsentCells.restart(height, width);
    keepUnsent(true);
    if (result == ERR)
        terminal.front.invalidate();
    return result;
}

// Only the cells drawn in this frame or in those since the last one sent
// can differ from the picture, unless the record of them cannot be trusted.
// False where a cell cannot be sent so: ncurses paints the frame.
bool GraphicsManager::findChanges() {
    const int height = getmaxy(buffer);
    const int width = getmaxx(buffer);
    terminal.front.dropChanges();
    bool sendable = true;
    if (scanWhole || !drawnCells.holdsFor(height, width) || !unsentCells.holdsFor(height, width)) {
        scanWhole = true;
        for (int y = 0; y < height && sendable; y++)
            sendable = terminal.front.compareRun(buffer, y, 0, width);
    } else {
        unsentCells.addMarks(drawnCells);
        const bool fromCopy = terminal.copyHolds && terminal.copyHeight == height && terminal.copyWidth == width;
        sendable = unsentCells.visitMarked([this, fromCopy](int x, int y, int count) {
            const bool same =
                fromCopy ? terminal.front.compareCells(
                               terminal.bufferCopy.get() + static_cast<size_t>(y) * terminal.copyWidth + x, y, x, count)
                         : terminal.front.compareRun(buffer, y, x, count);
            return same ? 0 : -1;
        }) == 0;
    }
    if (!sendable) {
        terminal.front.invalidate();
        return false;
    }
    // As after ncurses' own refresh: only the erase marks the lines again.
    untouchwin(buffer);
    return true;
}

int GraphicsManager::sendChanges(bool send) {
    if (terminal.front.getChangeCount() == 0) {
        keepUnsent(true);
        return 0;
    }
    if (!send) {
        keepUnsent(false);
        return 0;
    }
    terminal.front.sendChanges(terminal.writer, curscr);
    writtenPastNcurses = true;
    // The reader's pace is asked in the frame's own write, after its cells.
    StatusQuery &reader = StatusQuery::getInstance();
    const bool asking = reader.isQueryDue();
    if (asking)
        terminal.writer.addQuiet(STATUS_QUERY);
    const int result = terminal.writer.writeOut();
    if (asking && result >= 0)
        reader.queryCarried();
    keepUnsent(true);
    if (result < 0) {
        terminal.writer.forgetState();
        terminal.front.invalidate();
    }
    return result < 0 ? ERR : OK;
}

// After a frame sent, the cells it drew are erased and so may change in
// the next; after one held back, everything that could differ still can.
void GraphicsManager::keepUnsent(bool sent) {
    const int height = getmaxy(buffer);
    const int width = getmaxx(buffer);
    const bool drawnKnown = drawnCells.holdsFor(height, width);
    if (!sent) {
        if (!drawnKnown)
            scanWhole = true;
        return;
    }
    if (!unsentCells.holdsFor(height, width))
        unsentCells.restart(height, width);
    unsentCells.clearMarks();
    if (drawnKnown)
        unsentCells.addMarks(drawnCells);
    scanWhole = !drawnKnown;
}

// A real line counts what it still holds; a pseudo-terminal says nothing
// of that, only whether it takes more at all (flow control, or a reader
// far behind). A descriptor that is no terminal is never backlogged.
// Linux calls a terminal writable only while it holds fewer than 256 bytes,
// so there the count could only agree.
bool GraphicsManager::lineBacklogged() const {
    const int fd = fileno(outputStream);
    pollfd line = {fd, POLLOUT, 0};
    if (poll(&line, 1, 0) == 0)
        return true;
#ifdef __linux__
    static_assert(kFrameBytes >= 255, "a writable terminal holds at most 255 bytes");
    return false;
#else
    int queued = 0;
    return ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > kFrameBytes;
#endif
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
    const bool blankKnown = result != ERR && takeBlank();
    if (!blankKnown) {
        drawnCells.invalidate(DrawnCells::BLANK_UNFIT);
        // takeBlank may have written into the first cell.
        if (result != ERR)
            werase(buffer);
    }
    restartCopy(blankKnown);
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
    terminal.blankRow.assign(getmaxx(buffer), blank);
    return true;
}

int GraphicsManager::eraseDrawn() {
    const int result = drawnCells.takeMarked([this](int x, int y, int count) {
        if (terminal.copyHolds && x + count <= terminal.copyWidth && y < terminal.copyHeight)
            std::fill_n(terminal.bufferCopy.get() + static_cast<size_t>(y) * terminal.copyWidth + x, count,
                        terminal.blankRow[0]);
        else
            terminal.copyHolds = false;
        return mvwaddchnstr(buffer, y, x, terminal.blankRow.data(), count) == ERR ? -1 : 0;
    });
    if (result < 0)
        return eraseAll();
    // As werase leaves it, should anything ever draw at the cursor.
    return wmove(buffer, 0, 0);
}

bool GraphicsManager::isScreenOpen() const { return terminal.screen != nullptr; }

int GraphicsManager::getHorizontal() const { return horizontal; }

int GraphicsManager::getVertical() const { return vertical; }

WINDOW *GraphicsManager::getBuffer() const { return buffer; }

FILE *GraphicsManager::getInputStream() const { return inputStream; }

int GraphicsManager::colorNumFromStr(std::string name) { return Palette::colourNamed(name); }

const Palette &GraphicsManager::getPalette() const { return palette; }

// ncurses keeps the picture it last refreshed to; copying it back is exact,
// colours and bold included, where the buffer itself was erased.
int GraphicsManager::drawShown() {
    if (buffer == nullptr || shownPicture() == nullptr)
        return -1;
    drawnCells.invalidate(DrawnCells::PAUSED_COPY);
    return overwrite(heldPicture != nullptr ? heldPicture : shownPicture(), buffer) == ERR ? -1 : 0;
}

// The frames sent as cell changes are kept in curscr, what ncurses knows the
// terminal shows, unless a newer one was held back; its own refresh keeps
// the frame last given in newscr.
WINDOW *GraphicsManager::shownPicture() const {
    if (!cellChanges)
        return newscr;
    return unsentFrameNewer ? unsentFrame : curscr;
}

// A resize clips ncurses' own copy, and what was clipped would not come back
// when the terminal grows again.
int GraphicsManager::holdShown() {
    releaseShown();
    WINDOW *shown = shownPicture();
    if (buffer == nullptr || shown == nullptr)
        return -1;
    heldPicture = newpad(getmaxy(shown), getmaxx(shown));
    if (heldPicture == nullptr)
        return -1;
    return overwrite(shown, heldPicture) == ERR ? -1 : 0;
}

void GraphicsManager::releaseShown() {
    if (heldPicture != nullptr)
        delwin(heldPicture);
    heldPicture = nullptr;
}

// tmux keeps the shell's screen at the size it had when the game began; on
// leaving the alternate screen, cells drawn there beyond that width spill
// into it, blanks in a colour too. Cleared in the terminal's own colours it
// leaves nothing. Without an alternate screen the last picture stays, but
// the bottom row, where the cursor is left for the shell, is cleared.
int GraphicsManager::blankForLeaving() {
    if (buffer == nullptr)
        return -1;
    // A status answer still to come would be echoed once the shell's modes
    // are back, on leaving and on a stop alike.
    StatusQuery::getInstance().settle(fileno(inputStream));
    const char *enter = tigetstr("smcup");
    const bool alternate = present(enter) && enter[0] != '\0';
    if (cellChanges && !isendwin())
        return blankOurselves(alternate);
    // With blanks in its own colours a terminal without back-colour erase is
    // cleared, where ncurses would otherwise write a blank into every cell.
    if (has_colors())
        use_default_colors();
    WINDOW *blank = alternate ? newwin(0, 0, 0, 0) : newwin(1, 0, getmaxy(curscr) - 1, 0);
    if (blank == nullptr)
        return -1;
    if (alternate)
        clearok(blank, TRUE);
    const int result = wrefresh(blank);
    delwin(blank);
    // Back to white on black, as start_color left it, for a screen that is
    // resumed after a stop.
    if (has_colors())
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    return result == ERR ? -1 : 0;
}

// As ncurses would leave it, in the terminal's own colours: the picture
// left on a screen without an alternate one has its plain cells in them
// too. ncurses' pictures are told, and the next frame is painted whole.
int GraphicsManager::blankOurselves(bool alternate) {
    const int height = getmaxy(curscr);
    if (alternate) {
        terminal.writer.clearScreen();
    } else {
        if (terminal.writer.isColourOn())
            terminal.front.recolourPlain(terminal.writer, height - 1);
        terminal.writer.moveTo(height - 1, 0);
        terminal.writer.clearToEndOfRow();
    }
    const int result = terminal.writer.writeOut();
    writtenPastNcurses = true;
    for (WINDOW *picture : {curscr, newscr}) {
        int cursorY = 0;
        int cursorX = 0;
        getyx(picture, cursorY, cursorX);
        if (alternate) {
            werase(picture);
        } else {
            wmove(picture, height - 1, 0);
            wclrtoeol(picture);
        }
        wmove(picture, cursorY, cursorX);
    }
    terminal.front.invalidate();
    terminal.writer.forgetState();
    return result < 0 ? -1 : 0;
}

void GraphicsManager::setCellChangesWanted(bool wanted) { cellChangesWanted = wanted; }

const char *GraphicsManager::whyNcursesRefresh() const {
    if (cellChanges)
        return nullptr;
    return cellChangesWanted ? terminal.writer.getRefusal() : "asked for";
}
