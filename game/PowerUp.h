// A falling power token: double score, shield or super, and its sparkle.
#ifndef QUILLMERE_POWERUP_H
#define QUILLMERE_POWERUP_H

#include "Falling.h"
#include "PowerHolder.h"

class PowerUp : public Falling, public PowerHolder {
public:
    PowerUp();
    ~PowerUp() override;

    int eventHandler(Event *e) override;
    void draw() override;
    void step() override;
    int getPower() const override;
    void drawE();
    // The token of a power at a position, in the power's colour.
    static void drawToken(Position at, int power);
    // The colour a power shows in, on its token, on the player and on the
    // power line; the plain colour for no power.
    static int colourOf(int power);

    bool isCaught() const;
    int getTicks() const;
    int getColor() const;

private:
    int ticks;
    int power;
    bool caught;
    int color;
};

#endif
