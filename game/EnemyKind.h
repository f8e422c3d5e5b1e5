// What the four kinds of enemy share beyond the enemy base: their type, a
// reach of 2 and a falling speed, set once here; registered a second time, so
// that each step runs twice a frame, they ignore collisions and leave the
// world before the base gives up its registrations.
#ifndef QUILLMERE_ENEMYKIND_H
#define QUILLMERE_ENEMYKIND_H

#include "ContactRules.h"
#include "Enemy.h"

class EnemyKind : public Enemy {
public:
    ~EnemyKind() override;

    // The shared dispatch, without the base's step record.
    int eventHandler(Event *e) override;
    void onCollision(EventCollision *c) override;

protected:
    // The type the contact rules know the hunters by; a wall box has its own.
    static constexpr const char *kHunterType = ContactRules::kEnemyType;

    EnemyKind(Position p, const char *kindType, float ySpeed);
};

#endif
