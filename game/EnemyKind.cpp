// The enemy kinds' type, reach and speed, their second registration and its
// undoing.
#include "EnemyKind.h"

#include "WorldManager.h"

namespace {
const int kEnemyReach = 2;
} // namespace

// Registered a second time on purpose: the step then runs twice a frame.
EnemyKind::EnemyKind(Position p, const char *kindType, float ySpeed) : Enemy(p) {
    listen();
    setYVelocity(ySpeed);
    setType(kindType);
    setCollisionValue(kEnemyReach);
}

// The second registrations go first, then the object leaves the world; the
// base then gives up the first ones.
EnemyKind::~EnemyKind() {
    stopListening();
    WorldManager::getInstance().removeObject(this);
}

int EnemyKind::eventHandler(Event *e) { return dispatch(e); }

void EnemyKind::onCollision(EventCollision *) {}
