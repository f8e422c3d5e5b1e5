// The falling things' events, their dispatch, their exit below the screen and
// their collision rule.
#include "Falling.h"

#include "ContactRules.h"
#include "Event.h"
#include "EventCollision.h"
#include "GraphicsManager.h"
#include "WorldManager.h"

// Routes three events to virtual handlers, so a derived class supplies step() and may replace the
// other two; each listen() needs its own stopListening(), as EnemyKind's second pair shows.
void Falling::listen() {
    registerInterest(COLLISION_EVENT);
    registerInterest(STEP_EVENT);
    registerInterest(OUT_EVENT);
}

void Falling::stopListening() {
    unregisterInterest(STEP_EVENT);
    unregisterInterest(OUT_EVENT);
    unregisterInterest(COLLISION_EVENT);
}

int Falling::dispatch(Event *e) {
    const std::string &name = e->getType();
    if (name == OUT_EVENT) {
        out();
        return 1;
    }
    if (name == COLLISION_EVENT) {
        onCollision(static_cast<EventCollision *>(e));
        return 1;
    }
    if (name == STEP_EVENT) {
        step();
        return 1;
    }
    return 0;
}

void Falling::onCollision(EventCollision *c) {
    // The player may be either object of the pair. During the super phase its type is kSuperType,
    // so the collision ends here and both objects stay.
    if (c->getObject1()->getType() != ContactRules::kPlayerType && c->getObject2()->getType() != ContactRules::kPlayerType)
        return;
    WorldManager &world = WorldManager::getInstance();
    world.markForDelete(c->getObject1());
    world.markForDelete(c->getObject2());
}

void Falling::out() {
    // Leaving by the top or sides deletes nothing, so a block starting at row -10 survives; with a
    // height of 24, row 24 stays and row 25 goes.
    if (getPosition().getY() > GraphicsManager::getInstance().getVertical())
        WorldManager::getInstance().markForDelete(this);
}
