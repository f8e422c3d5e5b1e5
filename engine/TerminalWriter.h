// Builds a frame's bytes from the terminal's own terminfo strings: the
// cheapest cursor move to each cell and only the attribute changes it needs,
// then hands them to the line in one write. It keeps what it last told the
// terminal, cursor and attributes, so that nothing is said twice.
#ifndef QUILLMERE_TERMINALWRITER_H
#define QUILLMERE_TERMINALWRITER_H

#include <memory>
#include <string>

#include <curses.h>

class TerminalWriter {
public:
    // How a cell looks, its glyph aside: bold or not and its two colours,
    // -1 for the terminal's own. Packed, so that two looks compare at once.
    static int look(bool bold, int foreground, int background);
    static bool isBold(int look);

    TerminalWriter();
    // Its axes refer to its own strings.
    TerminalWriter(const TerminalWriter &) = delete;
    TerminalWriter &operator=(const TerminalWriter &) = delete;

    // Reads the current screen's terminal description; with colour, the
    // colour pairs must be defined by now. False where the terminal needs
    // ncurses' own refresh, with the reason.
    bool takeTerminal(bool colour, int rowCount, int columnCount, int output);
    // A new screen size: the cursor addresses are worked out again.
    void setSize(int rowCount, int columnCount);
    const char *getRefusal() const;
    bool isColourOn() const { return colourOn; }

    // The look a cell of the window shows: its bold and its pair's colours.
    int lookOf(chtype cell);
    // Something else wrote to the terminal: where its cursor is and what
    // attributes it has are unknown until set again.
    void forgetState();
    // Sets ncurses' idea of the attributes and the terminal's alike, to
    // none: a full reset, built by ncurses as it would send it.
    void resetThroughNcurses();
    bool hasLook(int wanted) const { return lookKnown && currentLook == wanted; }
    bool isCursorAt(int row, int column) const { return cursorKnown && cursorRow == row && cursorColumn == column; }
    int getCursorRow() const { return cursorKnown ? cursorRow : -1; }
    int getCursorColumn() const { return cursorKnown ? cursorColumn : -1; }

    // The length of the cheapest move from the cursor to the cell.
    int moveCost(int row, int column);
    void moveTo(int row, int column);
    void setLook(int wanted);
    // A glyph at the cursor, which moves on to the right.
    void put(char glyph);
    // The whole screen, or the rest of the cursor's row, blank in the
    // terminal's own colours.
    void clearScreen();
    void clearToEndOfRow();

    // Bytes that neither move the cursor nor change the look (a query), sent
    // with the frame's own write.
    void addQuiet(const char *text) { add(std::string(text)); }
    // The bytes built since the last write.
    std::string getBytes() const { return std::string(bytes.get(), used); }
    void discardBytes() { used = 0; }
    // Writes the bytes built so far and forgets them; 0, or -1 where the
    // line refused them or an ending signal cut the write short. A frame
    // larger than the room for it goes out in parts.
    int writeOut();

private:
    // A capability's string with one parameter, expanded once and kept for
    // the parameters a screen needs; all storage is the object's own, so
    // that no frame asks for memory.
    struct Cached {
        static const int kKept = 256;
        const char *capability = nullptr;
        std::string strings[kKept];
        std::string uncached;
        const std::string &operator()(int parameter);
        bool present() const { return capability != nullptr; }
        void forget();
    };
    // A cell's cursor address, by the cell's number plus one (0: none).
    struct CursorAddress {
        int key;
        unsigned char length;
        char text[11];
    };
    static const int kCursorAddresses = 4096;
    static const size_t kRoom = 64 * 1024;

    void add(const std::string &text);
    void add(char c);
    void readMoves();
    void readAttributes();
    // The ways of a move along one axis; a return to the first column has
    // a way of its own for the rest.
    enum { kStay = -1, kAbsolute, kForward, kBack, kSteps, kReturn };
    struct Way {
        int first;
        int rest;
    };
    struct Move {
        bool valid;
        int row;
        int column;
        bool fromKnown;
        int fromRow;
        int fromColumn;
        int cost;
        bool absolute;
        Way vertical;
        Way horizontal;
    };
    // The strings that move the cursor along one axis: to a place, some
    // cells on or back, one cell on or back.
    struct Axis {
        Cached &absolute;
        Cached &forward;
        Cached &back;
        const std::string &stepForward;
        const std::string &stepBack;
    };
    int planAlong(const Axis &axis, int from, int to, int &way);
    void emitAlong(const Axis &axis, int from, int to, int way);
    int planHorizontal(int fromColumn, int toColumn, Way &way);
    int planVertical(int fromRow, int toRow, Way &way);
    void emitHorizontal(int fromColumn, int toColumn, Way way);
    const Move &plan(int row, int column);
    void addCup(int row, int column);
    int cupLength(int row, int column);
    const CursorAddress &cursorAddress(int row, int column);
    // The strings of one change of attributes, in the order sent.
    struct Parts {
        static const int kMaxParts = 6;
        const std::string *strings[kMaxParts];
        int count = 0;
        void add(const std::string &part);
    };
    void emitParts(const Parts &parts);
    int coloursOf(int pair, int &foreground, int &background);

    const char *refusal;
    bool colourOn;
    int height;
    int width;

    int fd;
    std::unique_ptr<char[]> bytes;
    size_t used;
    bool failed;
    bool cursorKnown;
    int cursorRow;
    int cursorColumn;
    bool lookKnown;
    int currentLook;
    Move planned;

    CursorAddress cursorAddresses[kCursorAddresses];
    std::string uncachedAddress;
    const char *cupCapability;
    Cached hpa, vpa, cuf, cub, cud, cuu, setaf, setab;
    std::string carriageReturn, right1, left1, up1, down1;
    // Bound once rather than for every move.
    const Axis alongRow;
    const Axis alongColumn;
    std::string resetAll, boldOn, boldOff, originalPair, clear, clearEol;
    // After resetAll the terminal's own colours, not unknown ones.
    bool resetTakesColours;
    // The colours of each pair, read on first use; -2 unread.
    static const int kPairs = 256;
    short pairColours[2 * kPairs];
};

#endif
