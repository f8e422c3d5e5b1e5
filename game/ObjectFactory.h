// The invisible spawner: the player once, then a repeating cycle of spawn
// windows that drop enemies, wall boxes and power-ups into the corridor.
#ifndef QUILLMERE_OBJECTFACTORY_H
#define QUILLMERE_OBJECTFACTORY_H

#include "Object.h"

class ObjectFactory : public Object {
public:
    ObjectFactory();
    ~ObjectFactory() override;

    int eventHandler(Event *e) override;
    // The countdown to the player's character, on the corridor's middle row.
    void draw() override;
    void step();
    void newBlock();
    void newRounder();
    void newBouncer();
    void newWallBox();

    int getTimer() const;
    void setTimer(int newTimer);
    bool getPlayerCreated() const;
    // The frames until the step that creates the player's character; 0 once
    // it has come.
    int getFramesToPlayer() const;

private:
    struct Window {
        int first;
        void (ObjectFactory::*wave)();
    };
    static const Window kWindows[];

    void firstWave();
    void enemyWave();
    void boxWave();
    void endOfCycle();
    void bouncerOrRounder();

    int timer;
    bool playerCreated;
    int choice;
    int magnitude;
};

#endif
