// A large hollow rectangle falling down the middle strip of the corridor.
#ifndef QUILLMERE_WALLBOX_H
#define QUILLMERE_WALLBOX_H

#include "Box.h"
#include "EnemyKind.h"

class WallBox : public EnemyKind, public Box {
public:
    WallBox(int initHeight, float speed);

    void draw() override;

    int getWidth() const override;
    int getHeight() const override;
    // A box of this size with its top-left at a position, as every box is drawn.
    static void drawAt(Position at, int width, int height);

private:
    int width;
    int height;
};

#endif
