// Cursor moves and attribute changes from terminfo, each string expanded
// once (tiparm and tputs are the costly part of a refresh) and kept.
#include "TerminalWriter.h"

#include <cerrno>
#include <climits>
#include <new>

#include <poll.h>
#include <term.h>
#include <unistd.h>

#include "SignalWatcher.h"

namespace {

// A look's colour, stored one up so that the terminal's own (-1) is 0.
const int kColourBits = 10;
const int kColourMask = (1 << kColourBits) - 1;
const int kBoldBit = 1 << (2 * kColourBits);
const int kUnknownColour = -2;
// Repeating a one-step move is only ever cheaper over a few cells.
const int kMaxRepeat = 4;
const int kNoWay = INT_MAX / 4;

// tigetstr answers (char *) -1 for a name that is no string capability.
const char *capability(const char *name) {
    const char *value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char *>(-1) || value[0] == '\0' ? nullptr : value;
}

// tputs writes through a plain function: it collects here.
std::string *collecting = nullptr;
int collect(int c) {
    collecting->push_back(static_cast<char>(c));
    return c;
}

// With its padding worked out as ncurses would send it.
std::string expand(const char *text) {
    std::string out;
    if (text == nullptr)
        return out;
    collecting = &out;
    tputs(text, 1, collect);
    collecting = nullptr;
    return out;
}

std::string expandWith(const char *format, int parameter) {
    return format == nullptr ? std::string() : expand(tiparm(format, parameter));
}

// "\e[...m" with nothing but numbers between: parameters that can share one
// sequence with the others of a change.
bool isPlainSgr(const std::string &text) {
    if (text.size() < 3 || text[0] != '\033' || text[1] != '[' || text.back() != 'm')
        return false;
    for (size_t i = 2; i + 1 < text.size(); i++)
        if ((text[i] < '0' || text[i] > '9') && text[i] != ';')
            return false;
    return true;
}

int repeated(const std::string &step, int count) {
    if (step.empty() || count > kMaxRepeat)
        return kNoWay;
    return static_cast<int>(step.size()) * count;
}

// The cheapest of a few ways; each offers its cost and, asked, its bytes.
struct Choice {
    int cost = kNoWay;
    int way = -1;
    void offer(int wayCost, int wayNumber) {
        if (wayCost < cost) {
            cost = wayCost;
            way = wayNumber;
        }
    }
};

} // namespace

int TerminalWriter::look(bool bold, int foreground, int background) {
    return (bold ? kBoldBit : 0) | ((foreground + 1) & kColourMask) << kColourBits | ((background + 1) & kColourMask);
}

bool TerminalWriter::isBold(int look) { return (look & kBoldBit) != 0; }

const std::string &TerminalWriter::Cached::operator()(int parameter) {
    if (parameter < 0 || parameter >= kKept) {
        uncached = expandWith(capability, parameter);
        return uncached;
    }
    std::string &text = strings[parameter];
    if (text.empty())
        text = expandWith(capability, parameter);
    return text;
}

void TerminalWriter::Cached::forget() {
    for (std::string &text : strings)
        text.clear();
}

TerminalWriter::TerminalWriter()
    : refusal("no terminal taken"), colourOn(false), height(0), width(0), fd(-1), used(0), failed(false),
      cursorKnown(false), cursorRow(0), cursorColumn(0), lookKnown(false), currentLook(0), planned(),
      cupCapability(nullptr), alongRow{hpa, cuf, cub, right1, left1}, alongColumn{vpa, cud, cuu, down1, up1},
      resetTakesColours(false), pairColours() {}

// Past the room, what is built so far goes out first.
void TerminalWriter::add(const std::string &text) {
    if (used + text.size() > kRoom && writeOut() < 0)
        failed = true;
    if (text.size() > kRoom)
        return;
    text.copy(bytes.get() + used, text.size());
    used += text.size();
}

void TerminalWriter::add(char c) {
    if (used + 1 > kRoom && writeOut() < 0)
        failed = true;
    bytes[used++] = c;
}

const char *TerminalWriter::getRefusal() const { return refusal; }

// The terminals refused are those whose attributes take a cell of their
// own (magic cookies), that cannot move with attributes on, that scroll
// when the last cell is written, or cannot show bold in colour: ncurses
// knows the ways around each.
bool TerminalWriter::takeTerminal(bool colour, int screenRows, int screenColumns, int output) {
    colourOn = colour;
    fd = output;
    used = 0;
    failed = false;
    if (bytes == nullptr)
        bytes.reset(new (std::nothrow) char[kRoom]);
    setSize(screenRows, screenColumns);
    readMoves();
    readAttributes();
    refusal = nullptr;
    const int noColourWith = tigetnum("ncv");
    if (bytes == nullptr)
        refusal = "no room for a frame's bytes";
    else if (cupCapability == nullptr)
        refusal = "no cursor addressing";
    else if (tigetnum("xmc") > 0 || tigetflag("xt") > 0)
        refusal = "attributes take a cell of the screen";
    else if (tigetflag("msgr") <= 0)
        refusal = "the cursor cannot move with attributes on";
    else if (tigetflag("am") > 0 && tigetflag("xenl") <= 0)
        refusal = "writing the last cell scrolls the screen";
    else if (tigetflag("hz") > 0)
        refusal = "the terminal cannot show a tilde";
    else if (resetAll.empty() || boldOn.empty())
        refusal = "no bold or no way to leave it";
    else if (colourOn && (!setaf.present() || !setab.present() || (noColourWith > 0 && (noColourWith & 32) != 0)))
        refusal = "colours not set by setaf and setab, or not with bold";
    return refusal == nullptr;
}

// The pairs' colours are read again too: leaving the screen for a while
// redefines the terminal's own.
void TerminalWriter::setSize(int screenRows, int screenColumns) {
    height = screenRows > 0 ? screenRows : 0;
    width = screenColumns > 0 ? screenColumns : 0;
    for (CursorAddress &address : cursorAddresses)
        address.key = 0;
    for (short &colour : pairColours)
        colour = kUnknownColour;
    forgetState();
}

void TerminalWriter::readMoves() {
    cupCapability = capability("cup");
    const struct {
        Cached *cache;
        const char *name;
    } parameterised[] = {{&hpa, "hpa"}, {&vpa, "vpa"}, {&cuf, "cuf"}, {&cub, "cub"},
                         {&cud, "cud"}, {&cuu, "cuu"}, {&setaf, "setaf"}, {&setab, "setab"}};
    for (const auto &p : parameterised) {
        p.cache->capability = capability(p.name);
        p.cache->forget();
    }
    carriageReturn = expand(capability("cr"));
    right1 = expand(capability("cuf1"));
    left1 = expand(capability("cub1"));
    up1 = expand(capability("cuu1"));
    down1 = expand(capability("cud1"));
    // A line feed may also return the carriage, or scroll.
    if (down1 == "\n")
        down1.clear();
    clear = expand(capability("clear"));
    clearEol = expand(capability("el"));
}

// ECMA-48 terminals, known by their bold and colour strings, leave bold
// alone with SGR 22; others only by resetting every attribute.
void TerminalWriter::readAttributes() {
    resetAll = expand(capability("sgr0"));
    boldOn = expand(capability("bold"));
    originalPair = expand(capability("op"));
    const bool ecma = boldOn == "\033[1m" && setaf.present() && setaf(1) == "\033[31m";
    boldOff = ecma ? "\033[22m" : "";
    resetTakesColours = ecma && (resetAll.find("\033[m") != std::string::npos ||
                                 resetAll.find("\033[0m") != std::string::npos);
}

// vidputs keeps ncurses' idea of the attributes as it goes; turning bold
// off ends in its full reset, whatever it thought before.
void TerminalWriter::resetThroughNcurses() {
    std::string reset;
    collecting = &reset;
    vidputs(A_BOLD, collect);
    vidputs(A_NORMAL, collect);
    collecting = nullptr;
    add(reset);
    forgetState();
}

void TerminalWriter::forgetState() {
    cursorKnown = false;
    lookKnown = false;
    planned.valid = false;
}

int TerminalWriter::coloursOf(int pair, int &foreground, int &background) {
    if (pair < 0 || pair >= kPairs) {
        foreground = background = -1;
        return -1;
    }
    if (pairColours[2 * pair] == kUnknownColour) {
        short f = -1;
        short b = -1;
        if (pair_content(static_cast<short>(pair), &f, &b) == ERR)
            f = b = -1;
        pairColours[2 * pair] = f;
        pairColours[2 * pair + 1] = b;
    }
    foreground = pairColours[2 * pair];
    background = pairColours[2 * pair + 1];
    return 0;
}

int TerminalWriter::lookOf(chtype cell) {
    const bool bold = (cell & A_BOLD) != 0;
    if (!colourOn)
        return look(bold, -1, -1);
    int foreground = -1;
    int background = -1;
    coloursOf(static_cast<int>(PAIR_NUMBER(cell)), foreground, background);
    return look(bold, foreground, background);
}

// Kept in a table by cell, as a frame's moves go to much the same cells as
// the last one's; it holds a whole screen of 80x24, and at 200x60 two cells
// 4096 apart share a place.
const TerminalWriter::CursorAddress &TerminalWriter::cursorAddress(int row, int column) {
    static CursorAddress uncached;
    const long cell = static_cast<long>(row) * width + column;
    if (row < 0 || column < 0 || row >= height || column >= width || cell >= INT_MAX) {
        uncachedAddress = expand(tiparm(cupCapability, row, column));
        uncached.length = 0;
        return uncached;
    }
    CursorAddress &address = cursorAddresses[cell % kCursorAddresses];
    if (address.key != cell + 1) {
        const std::string text = expand(tiparm(cupCapability, row, column));
        address.key = static_cast<int>(cell + 1);
        address.length = static_cast<unsigned char>(text.size() <= sizeof address.text ? text.size() : 0);
        text.copy(address.text, address.length);
        if (address.length == 0)
            uncachedAddress = text;
    }
    return address;
}

// An address too long for the table is expanded each time it is wanted.
int TerminalWriter::cupLength(int row, int column) {
    const CursorAddress &address = cursorAddress(row, column);
    if (address.length > 0)
        return address.length;
    uncachedAddress = expand(tiparm(cupCapability, row, column));
    return static_cast<int>(uncachedAddress.size());
}

void TerminalWriter::addCup(int row, int column) {
    const CursorAddress &address = cursorAddress(row, column);
    if (address.length > 0) {
        if (used + address.length > kRoom && writeOut() < 0)
            failed = true;
        for (int i = 0; i < address.length; i++)
            bytes[used++] = address.text[i];
        return;
    }
    add(expand(tiparm(cupCapability, row, column)));
}

// The cost of the cheapest way along one axis, and which.
int TerminalWriter::planAlong(const Axis &axis, int from, int to, int &way) {
    way = kStay;
    if (from == to)
        return 0;
    const int forward = to - from;
    Choice choice;
    if (axis.absolute.present())
        choice.offer(static_cast<int>(axis.absolute(to).size()), kAbsolute);
    if (forward > 0 && axis.forward.present())
        choice.offer(static_cast<int>(axis.forward(forward).size()), kForward);
    if (forward < 0 && axis.back.present())
        choice.offer(static_cast<int>(axis.back(-forward).size()), kBack);
    choice.offer(repeated(forward > 0 ? axis.stepForward : axis.stepBack, forward > 0 ? forward : -forward), kSteps);
    way = choice.way;
    return choice.cost;
}

void TerminalWriter::emitAlong(const Axis &axis, int from, int to, int way) {
    const int forward = to - from;
    switch (way) {
    case kAbsolute:
        add(axis.absolute(to));
        break;
    case kForward:
        add(axis.forward(forward));
        break;
    case kBack:
        add(axis.back(-forward));
        break;
    case kSteps:
        for (int i = 0; i < (forward > 0 ? forward : -forward); i++)
            add(forward > 0 ? axis.stepForward : axis.stepBack);
        break;
    default:
        break;
    }
}

// Along the row the cursor is on; back to the first column and on from
// there is a way of its own.
int TerminalWriter::planHorizontal(int from, int to, Way &way) {
    way.rest = kStay;
    int cost = planAlong(alongRow, from, to, way.first);
    Way rest;
    if (!carriageReturn.empty() && to < from) {
        const int returning = static_cast<int>(carriageReturn.size()) + planHorizontal(0, to, rest);
        if (returning < cost) {
            cost = returning;
            way = {kReturn, rest.first};
        }
    }
    return cost;
}

void TerminalWriter::emitHorizontal(int from, int to, Way way) {
    if (way.first != kReturn) {
        emitAlong(alongRow, from, to, way.first);
        return;
    }
    add(carriageReturn);
    emitAlong(alongRow, 0, to, way.rest);
}

// Up or down, the column kept.
int TerminalWriter::planVertical(int from, int to, Way &way) {
    way.rest = kStay;
    return planAlong(alongColumn, from, to, way.first);
}

// The move planned last is kept: a cost asked for is usually the move made next.
const TerminalWriter::Move &TerminalWriter::plan(int row, int column) {
    if (planned.valid && planned.row == row && planned.column == column && planned.fromKnown == cursorKnown &&
        planned.fromRow == cursorRow && planned.fromColumn == cursorColumn)
        return planned;
    planned = {true, row, column, cursorKnown, cursorRow, cursorColumn, cupLength(row, column), true, {}, {}};
    if (cursorKnown) {
        const int relative =
            planVertical(cursorRow, row, planned.vertical) + planHorizontal(cursorColumn, column, planned.horizontal);
        if (relative < planned.cost) {
            planned.cost = relative;
            planned.absolute = false;
        }
    }
    return planned;
}

int TerminalWriter::moveCost(int row, int column) {
    if (isCursorAt(row, column))
        return 0;
    return plan(row, column).cost;
}

void TerminalWriter::moveTo(int row, int column) {
    if (isCursorAt(row, column))
        return;
    const Move move = plan(row, column);
    if (move.absolute) {
        addCup(row, column);
    } else {
        emitAlong(alongColumn, cursorRow, row, move.vertical.first);
        emitHorizontal(cursorColumn, column, move.horizontal);
    }
    cursorKnown = true;
    cursorRow = row;
    cursorColumn = column;
}

void TerminalWriter::Parts::add(const std::string &part) {
    if (!part.empty() && count < kMaxParts)
        strings[count++] = &part;
}

// Plain SGRs go out as one sequence, after any other string (a reset that
// also shifts the character set in, say), which may undo them.
void TerminalWriter::emitParts(const Parts &parts) {
    bool merging = false;
    for (int i = 0; i < parts.count; i++) {
        const std::string &part = *parts.strings[i];
        if (!isPlainSgr(part)) {
            add(part);
            continue;
        }
        add(merging ? ';' : '\033');
        if (!merging)
            add('[');
        merging = true;
        if (part.size() == 3)
            add('0');
        for (size_t at = 2; at + 1 < part.size(); at++)
            add(part[at]);
    }
    if (merging)
        add('m');
}

void TerminalWriter::setLook(int wanted) {
    if (hasLook(wanted))
        return;
    const bool bold = isBold(wanted);
    const int foreground = ((wanted >> kColourBits) & kColourMask) - 1;
    const int background = (wanted & kColourMask) - 1;
    bool nowBold = isBold(currentLook);
    int nowForeground = ((currentLook >> kColourBits) & kColourMask) - 1;
    int nowBackground = (currentLook & kColourMask) - 1;
    const bool needOriginal = colourOn && ((foreground == -1 && nowForeground != -1) ||
                                           (background == -1 && nowBackground != -1));
    Parts parts;
    if (!lookKnown || (nowBold && !bold && boldOff.empty()) || (needOriginal && originalPair.empty())) {
        parts.add(resetAll);
        nowBold = false;
        nowForeground = nowBackground = resetTakesColours ? -1 : kUnknownColour;
    }
    if (nowBold && !bold)
        parts.add(boldOff);
    if (!nowBold && bold)
        parts.add(boldOn);
    if (colourOn) {
        if ((foreground == -1 && nowForeground != -1) || (background == -1 && nowBackground != -1)) {
            parts.add(originalPair);
            nowForeground = nowBackground = -1;
        }
        if (foreground != nowForeground)
            parts.add(setaf(foreground));
        if (background != nowBackground)
            parts.add(setab(background));
    }
    emitParts(parts);
    lookKnown = true;
    currentLook = wanted;
}

// A glyph in the last column leaves the cursor waiting to wrap, where
// each terminal moves on in its own way.
void TerminalWriter::put(char glyph) {
    add(glyph);
    cursorColumn++;
    if (cursorColumn >= width)
        cursorKnown = false;
}

void TerminalWriter::clearScreen() {
    setLook(look(false, -1, -1));
    if (clear.empty()) {
        for (int row = 0; row < height; row++) {
            moveTo(row, 0);
            clearToEndOfRow();
        }
        return;
    }
    add(clear);
    cursorKnown = true;
    cursorRow = 0;
    cursorColumn = 0;
}

void TerminalWriter::clearToEndOfRow() {
    setLook(look(false, -1, -1));
    if (!clearEol.empty()) {
        add(clearEol);
        return;
    }
    const int from = cursorColumn;
    for (int column = from; column < width; column++)
        put(' ');
}

// A write cut short by a signal goes on with the rest, unless the game is
// ending; a line that takes nothing for a moment is waited for.
int TerminalWriter::writeOut() {
    size_t done = 0;
    int result = failed ? -1 : 0;
    failed = false;
    while (done < used) {
        const ssize_t wrote = write(fd, bytes.get() + done, used - done);
        if (wrote > 0) {
            done += static_cast<size_t>(wrote);
            continue;
        }
        if (wrote < 0 && (errno == EINTR || errno == EAGAIN) && SignalWatcher::endingSignal() == 0) {
            pollfd line = {fd, POLLOUT, 0};
            poll(&line, 1, 100);
            continue;
        }
        result = -1;
        break;
    }
    used = 0;
    return result;
}
