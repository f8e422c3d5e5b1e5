// An enemy that traces a rectangle: across the band, down, back, up.
#ifndef QUILLMERE_ROUNDER_H
#define QUILLMERE_ROUNDER_H

#include "Enemy.h"

class Rounder : public Enemy {
public:
    Rounder(Position p, int initDx, int initDy);
    ~Rounder() override;

    int eventHandler(Event *e) override;
    void draw() override;
    void onCollision(EventCollision *c) override;
    void step() override;
    void out() override;

    int getDx() const;
    int getDy() const;
    int getPhase() const;

private:
    int dx;
    int dy;
    int phase;
    int phaseSteps;
    int drawCount;
};

#endif
