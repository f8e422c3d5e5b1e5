// What the falling things share, the enemies and the power tokens: the three
// events they take, registered and given up in a fixed order, their dispatch,
// leaving the world below the screen, and the rule that a collision with the
// player takes both objects away.
#ifndef QUILLMERE_FALLING_H
#define QUILLMERE_FALLING_H

#include "Object.h"

class EventCollision;

class Falling : public Object {
public:
    virtual void onCollision(EventCollision *c);
    virtual void step() = 0;
    virtual void out();

protected:
    Falling() = default;

    // COLLISION_EVENT, STEP_EVENT and OUT_EVENT, in that order.
    void listen();
    // The same three, given up as STEP_EVENT, OUT_EVENT, COLLISION_EVENT.
    void stopListening();
    // Each of the three to its handler; 1 when taken.
    int dispatch(Event *e);
};

#endif
