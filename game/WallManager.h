// The invisible spawner of wall pairs, and the walls' colour.
#ifndef QUILLMERE_WALLMANAGER_H
#define QUILLMERE_WALLMANAGER_H

#include "Object.h"

// Step events drive eventHandler, which counts them and calls createWall on the second since the
// last pair.
class WallManager : public Object {
public:
    WallManager();

    int eventHandler(Event *e) override;
    // Also zeroes stepCount, so a direct call restarts the two-step wait.
    void createWall();

    Position getPositionA() const;
    Position getPositionB() const;
    void setTimer(int newTimer);
    int getTimer() const;
    int getColor() const;

private:
    Position positionA;
    Position positionB;
    int timer;
    int stepCount;
    int pairCount;
    int color;
};

#endif
