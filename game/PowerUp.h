// A falling power token: double score, shield or super, and its sparkle.
#ifndef QUILLMERE_POWERUP_H
#define QUILLMERE_POWERUP_H

#include "Object.h"
#include "PowerHolder.h"

class EventCollision;

class PowerUp : public Object, public PowerHolder {
public:
    PowerUp();
    ~PowerUp() override;

    int eventHandler(Event *e) override;
    void draw() override;
    void out();
    void onCollision(EventCollision *c);
    void step();
    int getPower() const override;
    void drawE();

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
