// The power token: falls down the corridor blinking, hands its power to the
// player within reach, then sparkles out and removes itself.
#include "PowerUp.h"

#include "ContactRules.h"
#include "Event.h"
#include "GraphicsManager.h"
#include "Palette.h"
#include "RandomPicks.h"
#include "WorldManager.h"

namespace {
struct Kind {
    char glyph;
    int colour;
};
// Indexed by power. The colour is the power's wherever it shows: the
// token, the player holding it and the power line.
const Kind kKinds[] = {{'2', COLOUR_YELLOW}, {'X', COLOUR_GREEN}, {'S', COLOUR_MAGENTA}};
const int kKindCount = 3;

struct Cell {
    int dx, dy;
    char glyph;
};
const int kMostSparkleCells = 9;
struct SparklePhase {
    int lastTick;
    int cellCount;
    Cell cells[kMostSparkleCells];
};
const SparklePhase kSparkle[] = {
    {4, 5, {{0, 0, '*'}, {1, 0, '*'}, {-1, 0, '*'}, {0, 1, '*'}, {0, -1, '*'}}},
    {9, 9,
     {{1, 1, '*'}, {-1, -1, '*'}, {0, 0, '.'}, {1, -1, '*'}, {-1, 1, '.'}, {0, -1, '*'}, {0, 1, '*'}, {-1, 0, '*'},
      {1, 0, '*'}}},
    {14, 6, {{1, 1, '*'}, {-1, 1, '*'}, {-2, 0, '.'}, {2, 0, '*'}, {1, -1, '.'}, {-1, -1, '*'}}},
    {19, 2, {{2, -1, '*'}, {-2, 0, '*'}}},
};
const int kSparkleLastTick = 19;
// One frame in every kBlinkPeriod the token is not drawn.
const int kBlinkPeriod = 32;
const int kSpawnRow = -30;
} // namespace

PowerUp::PowerUp() : Falling() {
    listen();
    setYVelocity(1.0);
    // The column is drawn before the power: the order of the random() calls matters.
    const int offset = RandomPicks::pick(10) - 4;
    setPosition(Position(GraphicsManager::getInstance().getHorizontal() / 2 + offset, kSpawnRow));
    setType(ContactRules::kPowerUpType);
    power = RandomPicks::pick(kKindCount);
    color = kKinds[power].colour;
    setCollisionValue(3);
    ticks = 0;
    caught = false;
}

PowerUp::~PowerUp() { stopListening(); }

int PowerUp::eventHandler(Event *e) { return dispatch(e); }

void PowerUp::draw() {
    if (caught)
        return;
    ticks++;
    if (ticks > kBlinkPeriod - 1) {
        ticks = 0;
        return;
    }
    drawToken(getPosition(), power);
}

void PowerUp::drawToken(Position at, int power) {
    if (power < 0 || power >= kKindCount)
        return;
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const int x = at.getX();
    const int y = at.getY();
    const int colour = kKinds[power].colour;
    graphics.drawCh(Position(x, y), kKinds[power].glyph, colour);
    graphics.drawCh(Position(x + 1, y), '|', colour);
    graphics.drawCh(Position(x - 1, y), '|', colour);
    graphics.drawCh(Position(x, y - 1), '_', colour);
}

// The sparkle of the previous catch is drawn before the contact test, so a
// player still within reach restarts it at the first phase on every step.
void PowerUp::step() {
    if (caught)
        drawE();
    if (WorldManager::getInstance().checkCollision(this, getPosition())) {
        caught = true;
        ticks = 0;
    }
}

int PowerUp::getPower() const { return power; }

int PowerUp::colourOf(int power) { return power < 0 || power >= kKindCount ? COLOUR_PLAIN : kKinds[power].colour; }

void PowerUp::drawE() {
    ticks++;
    if (ticks > kSparkleLastTick) {
        WorldManager::getInstance().markForDelete(this);
        return;
    }
    const SparklePhase *phase = kSparkle;
    while (ticks > phase->lastTick)
        phase++;
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const Position at = getPosition();
    for (int i = 0; i < phase->cellCount; i++) {
        const Cell &c = phase->cells[i];
        graphics.drawCh(Position(at.getX() + c.dx, at.getY() + c.dy), c.glyph, color);
    }
}

bool PowerUp::isCaught() const { return caught; }

int PowerUp::getTicks() const { return ticks; }

int PowerUp::getColor() const { return color; }
