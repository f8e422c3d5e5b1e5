// The how-to-play page: a table of lines for wide screens and one for
// narrow ones; where rows are short, the least needed lines go first. It
// says only what play gives, down to the key that only changes a colour.
#include "HowToPlay.h"

#include <algorithm>
#include <cstring>

#include "Block.h"
#include "Enemy.h"
#include "GraphicsManager.h"
#include "Palette.h"
#include "PowerHolder.h"
#include "PowerUp.h"
#include "WallBox.h"

namespace {

// Lays out and draws a help page from fixed tables. The screen's columns choose one of two tables,
// then its rows set how many priorities are kept, and draw walks the kept lines from top to
// bottom, handing the two picture bands to drawBand. The static size functions go through the same
// helpers as draw, so their answers match what it puts on the screen. The page keeps no fields of
// its own: everything is worked out again at each draw.
enum LineKind { TEXT, BLANK, ENEMIES, TOKENS };

struct PageLine {
    LineKind kind;
    // 1 is shown on every screen; 2 and 3 only where there are rows for them.
    int priority;
    // Read for TEXT lines only; blanks and bands carry 0 here.
    int colour;
    // Must not be null, even for blanks and bands: widthOf runs strlen over every line of the
    // table.
    const char *text;
};

const int kTitleColour = COLOUR_RED;
const int kTextColour = COLOUR_WHITE;
const int kBackColour = COLOUR_YELLOW;
// Must equal the largest priority in the tables: the search starts here, so a line marked 4 would
// be left out on every screen.
const int kLowestPriority = 3;

// Takes 26 rows in full, 23 without priority 3 and 17 with priority 1 alone; its longest text, the
// star line, is 74 columns.
const PageLine kWidePage[] = {
    {TEXT, 1, kTitleColour, "VORKAN: how to play"},
    {BLANK, 2, 0, ""},
    {TEXT, 2, kTextColour, "Cling to the walls as they scroll down and leap across the corridor."},
    {TEXT, 2, kTextColour, "Enemies knock you off; falling out of the bottom ends the game."},
    {TEXT, 3, kTextColour, "The score counts the time survived."},
    {TEXT, 1, kTextColour, "The character arrives ten seconds after p, thrown onto the left wall."},
    {BLANK, 2, 0, ""},
    {ENEMIES, 1, 0, ""},
    {TEXT, 1, kTextColour, "star: a bouncer sweeps from side to side, a rounder goes round a rectangle"},
    {BLANK, 3, 0, ""},
    {TOKENS, 1, 0, ""},
    {BLANK, 2, 0, ""},
    {TEXT, 1, kTextColour, "left, right  leap to the other wall"},
    {TEXT, 2, kTextColour, "             towards the wall you are on: no leap, and the next one dives"},
    {TEXT, 1, kTextColour, "up           then leap within four frames (1/8 s): a higher leap"},
    {TEXT, 1, kTextColour, "down         then leap at once: a steep drop of about ten rows"},
    {TEXT, 1, kTextColour, "z            only colours the character yellow: no double score"},
    {TEXT, 1, kTextColour, "x            shield: an enemy that touches you is destroyed"},
    {TEXT, 1, kTextColour, "c            super: hover, immune, then be launched away"},
    {TEXT, 1, kTextColour, "v            no power (z x c v: on a wall; a power lasts 1 to 10 seconds)"},
    {TEXT, 1, kTextColour, "p, q         pause and resume, quit"},
    {BLANK, 3, 0, ""},
    {TEXT, 1, kBackColour, "Any key returns to the title; q quits."},
};

// Takes 21 rows in full, 12 without priority 3 and 11 with priority 1 alone; its longest text is
// 40 columns.
const PageLine kNarrowPage[] = {
    {TEXT, 1, kTitleColour, "VORKAN: how to play"},
    {BLANK, 3, 0, ""},
    {TEXT, 2, kTextColour, "Leap between the falling walls."},
    {TEXT, 3, kTextColour, "Enemies knock you off the wall."},
    {TEXT, 3, kTextColour, "The score counts the time survived."},
    {TEXT, 1, kTextColour, "You arrive ten seconds after p."},
    {ENEMIES, 1, 0, ""},
    {TEXT, 3, kTextColour, "star: a bouncer sweeps, a rounder loops"},
    {TOKENS, 1, 0, ""},
    {BLANK, 3, 0, ""},
    {TEXT, 1, kTextColour, "arrows leap  up higher  down drop"},
    {TEXT, 3, kTextColour, "up, down: just before the leap"},
    {TEXT, 1, kTextColour, "arrow at own wall: next leap dives"},
    {TEXT, 1, kTextColour, "z colour only  x shield  c super  v none"},
    {TEXT, 3, kTextColour, "x: touching enemies are destroyed"},
    {TEXT, 3, kTextColour, "c: hover immune, then be launched"},
    {TEXT, 3, kTextColour, "z x c v: on a wall, for 1 to 10 s"},
    {TEXT, 1, kBackColour, "p pause, q quit; any key: title"},
};

// Takes the array by reference, so a plain pointer, whose length is lost, does not compile; this
// is why pageFor hands back the count along with the page.
template <typename T, size_t N> constexpr int countOf(const T (&)[N]) { return static_cast<int>(N); }

enum Figure { STAR, BLOCK, BOX, TOKEN };

// One figure of a band and its name, placed from the band's left column;
// the names stand on the band's middle row, a second name below the first.
struct Exhibit {
    Figure figure;
    int dx;
    // Read for TOKEN figures only.
    int power;
    int labelDx;
    const char *label;
    // Falls one row below the middle: inside the three-row enemy band, but in the two-row token
    // band that is already the next page line's row.
    const char *secondLabel;
};

const Exhibit kEnemies[] = {
    {STAR, 1, 0, 4, "star", ""},
    {BLOCK, 13, 0, 18, "block", ""},
    {BOX, 25, 0, 30, "wall box", ""},
};
const Exhibit kTokens[] = {
    {TOKEN, 1, POWER_DOUBLE_SCORE, 4, "double score", ""},
    {TOKEN, 18, POWER_SHIELD, 21, "shield", ""},
    {TOKEN, 30, POWER_SUPER, 33, "super", ""},
};
// The widest band, "wall box" ending in its 38th column.
const int kBandWidth = 38;
const int kBoxWidth = 3;
const int kBoxHeight = 2;

// Both the row count and the drawing advance by this, so a band's height here has to match the
// rows its figures and names fill.
int rowsOf(LineKind kind) {
    if (kind == ENEMIES)
        return 3;
    if (kind == TOKENS)
        return 2;
    return 1;
}

// Starts from the band width because band lines have empty text. Lines that priority will drop are
// counted too, so the left column depends on the width of the screen and not on its height.
int widthOf(const PageLine *page, int count) {
    int width = kBandWidth;
    for (int i = 0; i < count; i++)
        width = std::max(width, static_cast<int>(strlen(page[i].text)));
    return width;
}

// The wide page where all of it fits across, otherwise the narrow one.
int pageFor(int columns, const PageLine *&page) {
    // With a longest line of 74, a screen of 74 columns gets the wide page and one of 73 the
    // narrow page.
    if (widthOf(kWidePage, countOf(kWidePage)) <= columns) {
        page = kWidePage;
        return countOf(kWidePage);
    }
    page = kNarrowPage;
    return countOf(kNarrowPage);
}

int rowsUpTo(const PageLine *page, int count, int priority) {
    int rows = 0;
    for (int i = 0; i < count; i++)
        if (page[i].priority <= priority)
            rows += rowsOf(page[i].kind);
    return rows;
}

// The most lines that fit in the rows; the first ones alone where none do.
int priorityFor(const PageLine *page, int count, int rows) {
    int priority = kLowestPriority;
    // On 24 rows the wide page needs 26 at priority 3 and 23 at priority 2, so it stops at 2.
    // Priority 1 is never tested against the rows, so the result may still be taller than the
    // screen.
    while (priority > 1 && rowsUpTo(page, count, priority) > rows)
        priority--;
    return priority;
}

void drawExhibit(const Exhibit &e, int left, int middle) {
    const int x = left + e.dx;
    // The figures are handed different rows, one below the middle for the block and one above it
    // for the box, while the names all share the middle row.
    switch (e.figure) {
    case STAR:
        Enemy::drawStarAt(Position(x, middle), true);
        break;
    case BLOCK:
        Block::drawAt(Position(x, middle + 1), true);
        break;
    case BOX:
        WallBox::drawAt(Position(x, middle - 1), kBoxWidth, kBoxHeight);
        break;
    case TOKEN:
        PowerUp::drawToken(Position(x, middle), e.power);
        break;
    }
    GraphicsManager &graphics = GraphicsManager::getInstance();
    graphics.drawString(Position(left + e.labelDx, middle), e.label, JUSTIFY_LEFT, kTextColour);
    graphics.drawString(Position(left + e.labelDx, middle + 1), e.secondLabel, JUSTIFY_LEFT, kTextColour);
}

void drawBand(const Exhibit *exhibits, int count, int left, int middle) {
    for (int i = 0; i < count; i++)
        drawExhibit(exhibits[i], left, middle);
}

} // namespace

HowToPlay::HowToPlay() { setType("HowToPlay"); }

int HowToPlay::rowsFor(int columns, int rows) {
    const PageLine *page = nullptr;
    const int count = pageFor(columns, page);
    return rowsUpTo(page, count, priorityFor(page, count, rows));
}

// Spare rows are halved, rounding down: 30 rows less 26 leaves 4, so the page starts at row 2. A
// page taller than the screen starts at row 0 instead of a negative row.
int HowToPlay::topFor(int columns, int rows) { return std::max(0, (rows - rowsFor(columns, rows)) / 2); }

// On 80 columns the wide page gives (80 - 74) / 2 = 3. The whole page shares this one column,
// which keeps the key table aligned.
int HowToPlay::leftFor(int columns) {
    const PageLine *page = nullptr;
    const int count = pageFor(columns, page);
    return std::max(0, (columns - widthOf(page, count)) / 2);
}

void HowToPlay::draw() {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const int columns = graphics.getHorizontal();
    const int rows = graphics.getVertical();
    const PageLine *page = nullptr;
    const int count = pageFor(columns, page);
    const int priority = priorityFor(page, count, rows);
    const int left = leftFor(columns);
    int y = topFor(columns, rows);
    for (int i = 0; i < count; i++) {
        const PageLine &line = page[i];
        // Skipped before y moves, so the lines that remain close up without a gap.
        if (line.priority > priority)
            continue;
        // BLANK matches none of the branches and only moves y on. Bands are passed y + 1, their
        // second row, as the middle.
        if (line.kind == TEXT)
            graphics.drawString(Position(left, y), line.text, JUSTIFY_LEFT, line.colour);
        else if (line.kind == ENEMIES)
            drawBand(kEnemies, countOf(kEnemies), left, y + 1);
        else if (line.kind == TOKENS)
            drawBand(kTokens, countOf(kTokens), left, y + 1);
        y += rowsOf(line.kind);
    }
}
