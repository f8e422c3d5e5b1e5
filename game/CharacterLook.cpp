// The character's glyphs and colours in each state and power, and the "^"
// that keeps it in sight above the screen.
#include "CharacterLook.h"

#include <algorithm>
#include <string>

#include "Character.h"
#include "Corridor.h"
#include "GraphicsManager.h"
#include "Palette.h"
#include "PowerUp.h"

namespace {

struct Cell {
    int dx;
    int dy;
    char glyph;
};

const Cell kFlyingShape[] = {
    {1, 0, '\\'}, {0, 0, 'O'}, {-1, 0, '/'}, {1, 1, '\\'}, {0, 1, 'O'}, {-1, 1, '/'},
};
const Cell kOnRightFacingShape[] = {{0, 1, '\\'}, {0, 0, 'O'}, {0, -1, '/'}};
const Cell kOnLeftFacingShape[] = {{0, -1, '\\'}, {0, 0, 'O'}, {0, 1, '/'}};

const char MARKER_GLYPH = '^';

// The figure's cells for a state, power and direction; their count.
int shapeFor(int state, int power, int direction, const Cell *&cells) {
    if (state == ON_WALL && power != POWER_SUPER) {
        cells = direction == 1 ? kOnRightFacingShape : kOnLeftFacingShape;
        return 3;
    }
    cells = kFlyingShape;
    return 6;
}

int horizontal() { return GraphicsManager::getInstance().getHorizontal(); }

} // namespace

CharacterLook::CharacterLook(Position initAt, int initState, int initPower, int initDirection)
    : at(initAt), state(initState), power(initPower), direction(initDirection) {}

// A super phase whose power has lapsed keeps the plain colour too.
int CharacterLook::getColour() const {
    if (state == DYING)
        return COLOUR_CYAN;
    if (power == POWER_NONE)
        return COLOUR_BLUE;
    return PowerUp::colourOf(power);
}

void CharacterLook::draw() const {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const int x = at.getX();
    const int y = at.getY();
    const int colour = getColour();
    const Cell *cells = nullptr;
    const int count = shapeFor(state, power, direction, cells);
    for (int i = 0; i < count; i++)
        graphics.drawCh(Position(x + cells[i].dx, y + cells[i].dy), cells[i].glyph, colour);
    if (power != POWER_SUPER)
        return;
    for (int i = 2; i < Corridor::rightWall(horizontal()) - x; i++)
        graphics.drawCh(Position(x + i, y), '-', colour);
    for (int i = 2; i < x - Corridor::leftWall(horizontal()); i++)
        graphics.drawCh(Position(x - i, y), '-', colour);
}

// Drawn on top of the world, so that an enemy entering on row 0 cannot
// cover it.
void CharacterLook::drawOverlay() const {
    const int y = at.getY();
    const Cell *cells = nullptr;
    const int count = shapeFor(state, power, direction, cells);
    int lowest = y;
    for (int i = 0; i < count; i++)
        lowest = std::max(lowest, y + cells[i].dy);
    if (lowest < 0)
        drawMarker();
}

// Leaps climb about ten rows each, so a busy player soon has the character
// above the screen; the marker keeps it in sight. The height follows only
// where all of its digits fit on the row.
void CharacterLook::drawMarker() const {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const int x = at.getX();
    const int colour = getColour();
    const std::string height = std::to_string(-at.getY());
    graphics.drawCh(Position(x, 0), MARKER_GLYPH, colour);
    if (x + 1 + static_cast<int>(height.size()) > horizontal())
        return;
    graphics.drawString(Position(x + 1, 0), height, JUSTIFY_LEFT, colour);
}
