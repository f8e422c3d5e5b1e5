// The wall box: a hollow rectangle falling down the middle strip, an obstacle
// the player can cling to or die in, never a hunter.
#include "WallBox.h"

#include "ContactRules.h"
#include "Corridor.h"
#include "GraphicsManager.h"
#include "Palette.h"

namespace {
const int kEdgeColour = COLOUR_RED;
const int kSideColour = COLOUR_YELLOW;
const int kWallBoxSpawnRow = -30;
} // namespace

WallBox::WallBox(int initHeight, float speed) : EnemyKind(Position(), ContactRules::kBoxType, speed), height(initHeight) {
    const int horizontal = GraphicsManager::getInstance().getHorizontal();
    width = Corridor::bandRight(horizontal) - Corridor::bandLeft(horizontal) - 2;
    setPosition(Position(Corridor::bandLeft(horizontal) + 1, kWallBoxSpawnRow));
}

// The edges start one column right of the left side, so the left corners stay
// empty while the right ones carry the last A and V.
void WallBox::draw() { drawAt(getPosition(), width, height); }

void WallBox::drawAt(Position at, int width, int height) {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const int x = at.getX();
    const int y = at.getY();
    for (int i = 1; i <= width; i++) {
        graphics.drawCh(Position(x + i, y), 'A', kEdgeColour);
        graphics.drawCh(Position(x + i, y + height), 'V', kEdgeColour);
    }
    for (int i = 1; i <= height - 1; i++) {
        graphics.drawCh(Position(x, y + i), 'H', kSideColour);
        graphics.drawCh(Position(x + width, y + i), 'H', kSideColour);
    }
}

int WallBox::getWidth() const { return width; }

int WallBox::getHeight() const { return height; }
