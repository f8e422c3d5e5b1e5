// The base of the hazards: registration, event dispatch, the contact test
// with the player, and removal below the screen.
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

protected:
    // The dispatch every kind shares; only the base logs its steps.
    int dispatch(Event *e);
    // The red star of the sideways movers: a plus form for 15 draws, then
    // a cross form once, counted in the caller's drawCount.
    void drawStar(int &drawCount) const;
};

#endif
