// The wall box: a hollow rectangle falling down the middle strip, an obstacle
// the player can cling to or die in, never a hunter.
#include "WallBox.h"

#include "GraphicsManager.h"
#include "WorldManager.h"

namespace {
const int kEdgeColour = 1;
const int kSideColour = 3;
const int kWallBoxSpawnRow = -30;
} // namespace

WallBox::WallBox(int initHeight, float speed) : Enemy(Position()) {
    // Registered a second time on purpose: the step then runs twice a frame.
    registerInterest("__collision__");
    registerInterest("__step__");
    registerInterest("__out__");
    setYVelocity(speed);
    setType("WallBox");
    const int horizontal = GraphicsManager::getInstance().getHorizontal();
    width = (7 * horizontal) / 12 - (5 * horizontal) / 12 - 2;
    height = initHeight;
    setPosition(Position((5 * horizontal) / 12 + 1, kWallBoxSpawnRow));
    setCollisionValue(2);
}

WallBox::~WallBox() {
    unregisterInterest("__step__");
    unregisterInterest("__out__");
    unregisterInterest("__collision__");
    WorldManager::getInstance().removeObject(this);
}

int WallBox::eventHandler(Event *e) { return dispatch(e); }

// The edges start one column right of the left side, so the left corners stay
// empty while the right ones carry the last A and V.
void WallBox::draw() {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const int x = getPosition().getX();
    const int y = getPosition().getY();
    for (int i = 1; i <= width; i++) {
        graphics.drawCh(Position(x + i, y), 'A', kEdgeColour);
        graphics.drawCh(Position(x + i, y + height), 'V', kEdgeColour);
    }
    for (int i = 1; i <= height - 1; i++) {
        graphics.drawCh(Position(x, y + i), 'H', kSideColour);
        graphics.drawCh(Position(x + width, y + i), 'H', kSideColour);
    }
}

void WallBox::onCollision(EventCollision *) {}

void WallBox::out() { Enemy::out(); }

int WallBox::getWidth() const { return width; }

int WallBox::getHeight() const { return height; }
