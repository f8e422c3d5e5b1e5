// One "@" cell of a wall column, falling one row every second frame until it
// leaves the world below the bottom row.
#include "Wall.h"

#include <string>

#include "Event.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "WorldManager.h"

Wall::Wall(Position p, int initColor) : color(initColor) {
    setType("Wall");
    setSolidness(SOLID_BLOCKING);
    setPosition(p);
    setYVelocity(0.5);
    LogManager::getInstance().writeLog("Random color is: %d", color);
    registerInterest(STEP_EVENT);
    registerInterest(OUT_EVENT);
}

int Wall::eventHandler(Event *e) {
    const std::string &name = e->getType();
    if (name == STEP_EVENT)
        return 1;
    if (name == OUT_EVENT) {
        // The last row of the window still shows the wall; only the row below it is gone.
        if (getPosition().getY() >= GraphicsManager::getInstance().getVertical())
            out();
        return 1;
    }
    return 0;
}

void Wall::out() { WorldManager::getInstance().markForDelete(this); }

void Wall::draw() { GraphicsManager::getInstance().drawCh(getPosition(), '@', color); }
