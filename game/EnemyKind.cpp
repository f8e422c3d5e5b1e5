// The enemy kinds' second registration and its undoing.
#include "EnemyKind.h"

#include "WorldManager.h"

// Registered a second time on purpose: the step then runs twice a frame.
EnemyKind::EnemyKind(Position p) : Enemy(p) { listen(); }

// The second registrations go first, then the object leaves the world; the
// base then gives up the first ones.
EnemyKind::~EnemyKind() {
    stopListening();
    WorldManager::getInstance().removeObject(this);
}

int EnemyKind::eventHandler(Event *e) { return dispatch(e); }

void EnemyKind::onCollision(EventCollision *) {}
