// An enemy that sweeps left and right across a band of the corridor.
#ifndef QUILLMERE_BOUNCER_H
#define QUILLMERE_BOUNCER_H

#include "Enemy.h"

class Bouncer : public Enemy {
public:
    Bouncer(Position p, int initDx);
    ~Bouncer() override;

    int eventHandler(Event *e) override;
    void draw() override;
    void onCollision(EventCollision *c) override;
    void step() override;
    void out() override;

    int getDx() const;

private:
    int dx;
    int drawCount;
};

#endif
