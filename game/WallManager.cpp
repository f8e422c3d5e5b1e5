// Adds a pair of walls at the top of the two wall columns every second frame
// and picks a new wall colour after every 50 pairs.
#include "WallManager.h"

#include "Corridor.h"
#include "Event.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "RandomPicks.h"
#include "Wall.h"

// Pairs drawn in one colour before the next is picked.
static const int kPairsPerColour = 50;
// Colour pairs 6 and 7 are never picked.
static const int kPickableColours = 6;

WallManager::WallManager() : positionA(), positionB(), timer(0), stepCount(0), pairCount(0), color(0) {
    const int horizontal = GraphicsManager::getInstance().getHorizontal();
    positionA = Position(Corridor::leftWall(horizontal), 0);
    positionB = Position(Corridor::rightWall(horizontal), 0);
    timer = 1;
    stepCount = 0;
    registerInterest(STEP_EVENT);
    LogManager::getInstance().writeLog("Wall manager starts succesfully!!!! ax= %d, bx = %d", positionA.getX(),
                                       positionB.getX());
    pairCount = 0;
}

int WallManager::eventHandler(Event *e) {
    if (e->getType() != STEP_EVENT)
        return 0;
    stepCount++;
    if (stepCount <= 1)
        return 0;
    createWall();
    pairCount++;
    // The 50th pair still has the old colour; the pick applies from the 51st.
    if (pairCount > kPairsPerColour - 1) {
        color = RandomPicks::pick(kPickableColours);
        pairCount = 0;
    }
    return 1;
}

void WallManager::createWall() {
    new Wall(positionA, color);
    new Wall(positionB, color);
    stepCount = 0;
}

Position WallManager::getPositionA() const { return positionA; }

Position WallManager::getPositionB() const { return positionB; }

void WallManager::setTimer(int newTimer) { timer = newTimer; }

int WallManager::getTimer() const { return timer; }

int WallManager::getColor() const { return color; }
