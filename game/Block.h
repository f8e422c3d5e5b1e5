// A small boxed cross that falls along the inside of one wall.
#ifndef QUILLMERE_BLOCK_H
#define QUILLMERE_BLOCK_H

#include "EnemyKind.h"

class Block : public EnemyKind {
public:
    Block(bool onRight, float speed);

    void draw() override;

    bool getExtendsRight() const;
    // A block at an anchor, as every block is drawn.
    static void drawAt(Position at, bool extendsRight);

private:
    bool extendsRight;
};

#endif
