// The player's character: clings to a wall, leaps across the corridor,
// holds powers, and brings up the game-over screen when it is gone.
#ifndef QUILLMERE_CHARACTER_H
#define QUILLMERE_CHARACTER_H

#include "Object.h"
#include "Player.h"

class EventKeyboard;

enum CharacterState : int {
    ON_WALL = 0,
    JUMPING = 1,
    ENTERING = 2,
    SUPER = 3,
    DYING = 4,
};

class Character : public Object, public Player {
public:
    // The type while the super phase lasts, and until the next step on a wall:
    // the contact rules know only the player's own.
    static constexpr const char *kSuperType = "super";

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

    CharacterState getState() const;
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
    void runPowerTimer();
    void superStep();
    void enterSuperPhase();
    void hover();
    void endSuperPhase();
    void dyingStep();
    void wallStep();
    void flightStep();
    bool boxStep();
    void wallLanding();

    CharacterState state;
    int direction;
    int xStep;
    int yStep;
    int keyCombo;
    int comboSteps;
    int slideSteps;
    Power power;
    int powerTimer;
};

#endif
