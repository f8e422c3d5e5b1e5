// What the four kinds of enemy share beyond the enemy base: registered a
// second time, so that each step runs twice a frame, they ignore collisions
// and leave the world before the base gives up its registrations.
#ifndef QUILLMERE_ENEMYKIND_H
#define QUILLMERE_ENEMYKIND_H

#include "Enemy.h"

class EnemyKind : public Enemy {
public:
    ~EnemyKind() override;

    // The shared dispatch, without the base's step record.
    int eventHandler(Event *e) override;
    void onCollision(EventCollision *c) override;

protected:
    explicit EnemyKind(Position p);
};

#endif
