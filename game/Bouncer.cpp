// The bouncer: sweeps left and right across its band while it falls.
#include "Bouncer.h"

#include "GraphicsManager.h"
#include "WorldManager.h"

Bouncer::Bouncer(Position p, int initDx) : Enemy(p) {
    // Registered a second time on purpose: the step then runs twice a frame.
    registerInterest("__collision__");
    registerInterest("__step__");
    registerInterest("__out__");
    setYVelocity(0.5);
    setType("enemy");
    dx = initDx;
    setPosition(p);
    setCollisionValue(2);
    drawCount = 0;
}

Bouncer::~Bouncer() {
    unregisterInterest("__step__");
    unregisterInterest("__out__");
    unregisterInterest("__collision__");
    WorldManager::getInstance().removeObject(this);
}

int Bouncer::eventHandler(Event *e) { return dispatch(e); }

void Bouncer::draw() { drawStar(drawCount); }

void Bouncer::onCollision(EventCollision *) {}

// The edge test comes before the move, so a bouncer can overshoot a bound by
// up to dx - 1 columns before it turns.
void Bouncer::step() {
    const int horizontal = GraphicsManager::getInstance().getHorizontal();
    const int x = getPosition().getX();
    if (x <= horizontal / 3 + 3 || x >= (2 * horizontal) / 3 - 3)
        dx = -dx;
    Enemy::step();
    setPosition(moveDX(dx));
}

void Bouncer::out() { Enemy::out(); }

int Bouncer::getDx() const { return dx; }
