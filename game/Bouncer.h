// An enemy that sweeps left and right across a band of the corridor.
#ifndef QUILLMERE_BOUNCER_H
#define QUILLMERE_BOUNCER_H

#include "EnemyKind.h"

class Bouncer : public EnemyKind {
public:
    Bouncer(Position p, int initDx);

    void draw() override;
    void step() override;

    int getDx() const;

private:
    int dx;
    int drawCount;
};

#endif
