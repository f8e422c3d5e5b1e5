// The base of the hazards: double registration, event dispatch, the contact
// test with the player, and removal below the screen.
#ifndef QUILLMERE_ENEMY_H
#define QUILLMERE_ENEMY_H

#include "Object.h"

class EventCollision;

class Enemy : public Object {
public:
    explicit Enemy(Position p);
    ~Enemy() override;

    int eventHandler(Event *e) override;
    void draw() override;
    virtual void onCollision(EventCollision *c);
    virtual void step();
    virtual void out();

    Position moveDX(int dx) const;
    Position moveDY(int dy) const;
};

#endif
