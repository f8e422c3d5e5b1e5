// The enemy base: what every hazard shares, from its type and solidness to
// the contact test with the player and the star of the sideways movers.
#include "Enemy.h"

#include "Event.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "Palette.h"
#include "WorldManager.h"

Enemy::Enemy(Position p) : Falling() {
    setType("Enemy");
    setSolidness(SOLID_BLOCKING);
    listen();
    setPosition(p);
}

Enemy::~Enemy() { stopListening(); }

int Enemy::eventHandler(Event *e) {
    const int taken = dispatch(e);
    if (e->getType() == STEP_EVENT)
        LogManager::getInstance().writeLog("Enemy is doing step!!!");
    return taken;
}

void Enemy::draw() {}

namespace {
struct StarCell {
    int dx, dy;
    char glyph;
};
const int kStarCells = 5;
const StarCell kPlusForm[kStarCells] = {{0, 0, 'X'}, {1, 0, '-'}, {-1, 0, '-'}, {0, -1, '|'}, {0, 1, '|'}};
const StarCell kCrossForm[kStarCells] = {{0, 0, 'X'}, {1, 1, '\\'}, {-1, -1, '\\'}, {1, -1, '/'}, {-1, 1, '/'}};
const int kStarColour = COLOUR_RED;
const int kPlusDraws = 15;
} // namespace

void Enemy::drawStar(int &drawCount) const {
    drawCount++;
    bool plusForm = true;
    if (drawCount > kPlusDraws) {
        plusForm = false;
        drawCount = 0;
    }
    drawStarAt(getPosition(), plusForm);
}

void Enemy::drawStarAt(Position at, bool plusForm) {
    const StarCell *form = plusForm ? kPlusForm : kCrossForm;
    GraphicsManager &graphics = GraphicsManager::getInstance();
    for (int i = 0; i < kStarCells; i++)
        graphics.drawCh(Position(at.getX() + form[i].dx, at.getY() + form[i].dy), form[i].glyph, kStarColour);
}

// Only a protected player makes the contact test report true; an unprotected
// one is killed by the test itself and the enemy stays.
void Enemy::step() {
    WorldManager &world = WorldManager::getInstance();
    if (world.checkCollision(this, getPosition()))
        world.markForDelete(this);
}

Position Enemy::moveDX(int dx) const {
    const Position at = getPosition();
    return Position(at.getX() + dx, at.getY());
}

Position Enemy::moveDY(int dy) const {
    const Position at = getPosition();
    return Position(at.getX(), at.getY() + dy);
}
