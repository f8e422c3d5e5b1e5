// The falling things' events, their dispatch, their exit below the screen and
// their collision rule.
#include "Falling.h"

#include "Event.h"
#include "EventCollision.h"
#include "GraphicsManager.h"
#include "WorldManager.h"

void Falling::listen() {
    registerInterest("__collision__");
    registerInterest("__step__");
    registerInterest("__out__");
}

void Falling::stopListening() {
    unregisterInterest("__step__");
    unregisterInterest("__out__");
    unregisterInterest("__collision__");
}

int Falling::dispatch(Event *e) {
    const std::string &name = e->getType();
    if (name == OUT_EVENT) {
        out();
        return 1;
    }
    if (name == COLLISION_EVENT) {
        // The type name is all this cast rests on: an event named as a collision has to be an
        // EventCollision.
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
    // The player may be either of the two objects, so both are tested; a collision between two
    // other things leaves both in place.
    if (c->getObject1()->getType() != "player" && c->getObject2()->getType() != "player")
        return;
    WorldManager &world = WorldManager::getInstance();
    world.markForDelete(c->getObject1());
    world.markForDelete(c->getObject2());
}

void Falling::out() {
    // Leaving by the top or a side deletes nothing. On 24 rows, y 24 still stays and y 25 goes.
    if (getPosition().getY() > GraphicsManager::getInstance().getVertical())
        WorldManager::getInstance().markForDelete(this);
}
