// The base of the hazards: solid, falling, and the contact test with the
// player at every step.
#ifndef QUILLMERE_ENEMY_H
#define QUILLMERE_ENEMY_H

#include "Falling.h"

class Enemy : public Falling {
public:
    explicit Enemy(Position p);
    ~Enemy() override;

    int eventHandler(Event *e) override;
    void draw() override;
    void step() override;

    Position moveDX(int dx) const;
    Position moveDY(int dy) const;

    // The star in one of its forms at a position, as every star is drawn.
    static void drawStarAt(Position at, bool plusForm);

protected:
    // The red star of the sideways movers: a plus form for 15 draws, then
    // a cross form once, counted in the caller's drawCount.
    void drawStar(int &drawCount) const;
};

#endif
