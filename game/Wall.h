// One cell of a scrolling wall column.
#ifndef QUILLMERE_WALL_H
#define QUILLMERE_WALL_H

#include "Object.h"

class Wall : public Object {
public:
    Wall(Position p, int initColor);

    int eventHandler(Event *e) override;
    void draw() override;
    void out();

private:
    int color;
};

#endif
