// A small boxed cross that falls along the inside of one wall.
#ifndef QUILLMERE_BLOCK_H
#define QUILLMERE_BLOCK_H

#include "Enemy.h"

class Block : public Enemy {
public:
    Block(bool onRight, float speed);
    ~Block() override;

    int eventHandler(Event *e) override;
    void draw() override;
    void onCollision(EventCollision *c) override;
    void out() override;

    bool getExtendsRight() const;

private:
    bool extendsRight;
};

#endif
