// The collision rule that removes both objects once the player is one of them.
#include "PlayerTouch.h"

#include "EventCollision.h"
#include "Object.h"
#include "WorldManager.h"

void deleteBothOnPlayerTouch(const EventCollision *c) {
    if (c->getObject1()->getType() != "player" && c->getObject2()->getType() != "player")
        return;
    WorldManager &world = WorldManager::getInstance();
    world.markForDelete(c->getObject1());
    world.markForDelete(c->getObject2());
}
