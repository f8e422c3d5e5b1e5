// The bouncer: sweeps left and right across its band while it falls.
#include "Bouncer.h"

#include "Corridor.h"
#include "GraphicsManager.h"

Bouncer::Bouncer(Position p, int initDx) : EnemyKind(p, kHunterType, 0.5), dx(initDx), drawCount(0) {}

void Bouncer::draw() { drawStar(drawCount); }

// The edge test comes before the move, so a bouncer can overshoot a bound by
// up to dx - 1 columns before it turns.
void Bouncer::step() {
    const int horizontal = GraphicsManager::getInstance().getHorizontal();
    const int x = getPosition().getX();
    if (x <= Corridor::leftWall(horizontal) + 3 || x >= Corridor::rightWall(horizontal) - 3)
        dx = -dx;
    Enemy::step();
    setPosition(moveDX(dx));
}

int Bouncer::getDx() const { return dx; }
