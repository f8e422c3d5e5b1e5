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

private:
    int width;
    int height;
};

#endif
