// An enemy that traces a rectangle: across the band, down, back, up.
#ifndef QUILLMERE_ROUNDER_H
#define QUILLMERE_ROUNDER_H

#include "EnemyKind.h"

class Rounder : public EnemyKind {
public:
    Rounder(Position p, int initDx, int initDy);

    void draw() override;
    void step() override;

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
