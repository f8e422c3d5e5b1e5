// The rounder: traces a rectangle across its band, down, back and up, while
// it falls.
#include "Rounder.h"

#include "Corridor.h"
#include "GraphicsManager.h"

namespace {
const int kVerticalRun = 9;
} // namespace

Rounder::Rounder(Position p, int initDx, int initDy)
    : EnemyKind(p, kHunterType, 0.5), dx(initDx), dy(initDy), phase(0), phaseSteps(0), drawCount(0) {}

void Rounder::draw() { drawStar(drawCount); }

// The move uses the phase as the turns below leave it, so the step that finds
// an edge already makes the first vertical move, and the step that ends a
// vertical run the first horizontal one.
void Rounder::step() {
    const int horizontal = GraphicsManager::getInstance().getHorizontal();
    const int x = getPosition().getX();
    const bool horizontalRun = phase == 0 || phase == 2;
    if (horizontalRun && (x <= Corridor::leftWall(horizontal) + 4 || x >= Corridor::rightWall(horizontal) - 4)) {
        dx = -dx;
        phase++;
    }
    if (phase == 1 || phase == 3) {
        phaseSteps++;
        if (phaseSteps > kVerticalRun) {
            dy = -dy;
            phase++;
            phaseSteps = 0;
            if (phase > 3)
                phase = 0;
        }
    }
    Enemy::step();
    if (phase == 0 || phase == 2)
        setPosition(moveDX(dx));
    else
        setPosition(moveDY(dy));
}

int Rounder::getDx() const { return dx; }

int Rounder::getDy() const { return dy; }

int Rounder::getPhase() const { return phase; }
