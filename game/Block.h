// A small boxed cross that falls along the inside of one wall.
#ifndef QUILLMERE_BLOCK_H
#define QUILLMERE_BLOCK_H

#include "EnemyKind.h"

class Block : public EnemyKind {
public:
    Block(bool onRight, float speed);

    void draw() override;

    bool getExtendsRight() const;

private:
    bool extendsRight;
};

#endif
