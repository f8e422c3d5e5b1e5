// A large hollow rectangle falling down the middle strip of the corridor.
#ifndef QUILLMERE_WALLBOX_H
#define QUILLMERE_WALLBOX_H

#include "Box.h"
#include "Enemy.h"

class WallBox : public Enemy, public Box {
public:
    WallBox(int initHeight, float speed);
    ~WallBox() override;

    int eventHandler(Event *e) override;
    void draw() override;
    void onCollision(EventCollision *c) override;
    void out() override;

    int getWidth() const override;
    int getHeight() const override;

private:
    int width;
    int height;
};

#endif
