// The block: a boxed cross falling against the inside of one wall.
#include "Block.h"

#include "Corridor.h"
#include "GraphicsManager.h"
#include "Palette.h"

namespace {
struct BlockColumn {
    int dx;
    char upper, lower;
};
// Offsets for a block drawn rightwards from its anchor; one drawn leftwards
// shifts them by kBlockWidth - 1 so that its anchor is the last column.
const BlockColumn kBlockColumns[] = {{0, '|', '|'}, {1, '\\', '/'}, {2, '/', '\\'}, {3, '|', '|'}};
const int kBlockWidth = 4;
const int kBlockColour = COLOUR_RED;
const int kBlockSpawnRow = -10;
} // namespace

Block::Block(bool onRight, float speed) : EnemyKind(Position(), kHunterType, speed), extendsRight(!onRight) {
    const int horizontal = GraphicsManager::getInstance().getHorizontal();
    const int anchor = onRight ? Corridor::rightRest(horizontal) : Corridor::leftRest(horizontal);
    setPosition(Position(anchor, kBlockSpawnRow));
}

void Block::draw() { drawAt(getPosition(), extendsRight); }

void Block::drawAt(Position at, bool extendsRight) {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const int shift = extendsRight ? 0 : -(kBlockWidth - 1);
    for (const BlockColumn &c : kBlockColumns) {
        const int x = at.getX() + c.dx + shift;
        graphics.drawCh(Position(x, at.getY() - 1), c.upper, kBlockColour);
        graphics.drawCh(Position(x, at.getY()), c.lower, kBlockColour);
    }
}

bool Block::getExtendsRight() const { return extendsRight; }
