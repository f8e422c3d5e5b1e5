// The player's character: clings to a wall, leaps across the corridor,
// holds powers, and brings up the game-over screen when it is gone.
#ifndef QUILLMERE_CHARACTER_H
#define QUILLMERE_CHARACTER_H

#include "Object.h"
#include "Player.h"

class EventKeyboard;

enum CharacterState {
    ON_WALL = 0,
    JUMPING = 1,
    ENTERING = 2,
    SUPER = 3,
    DYING = 4,
};

class Character : public Object, public Player {
public:
    Character();
    ~Character() override;

    int eventHandler(Event *e) override;
    void draw() override;
    void drawOverlay() override;

    void kbd(EventKeyboard *k);
    void jump(int d);
    void step();
    void setPower(int p) override;
    int getPower() const override;
    void playerDie() override;

    int getState() const;
    int getDirection() const;
    int getXStep() const;
    int getYStep() const;
    int getKeyCombo() const;
    int getPowerTimer() const;
    // The steps, this one's included, until the power held is gone; 0 with
    // no power.
    int getPowerStepsLeft() const;
    void setPowerTimer(int newPowerTimer);

private:
    void landAt(int column);
    void moveBy(int dx, int dy);
    void superStep();
    void endSuperPhase();
    void wallStep();
    bool boxStep();

    int state;
    int direction;
    int xStep;
    int yStep;
    int keyCombo;
    int comboSteps;
    int slideSteps;
    int power;
    int powerTimer;
};

#endif
