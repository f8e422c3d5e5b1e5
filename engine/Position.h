// A cell on the screen: column x from the left edge, row y from the top.
#ifndef QUILLMERE_POSITION_H
#define QUILLMERE_POSITION_H

class Position {
public:
    // Inline: every walk over the world reads positions.
    Position() : x(0), y(0) {}
    Position(int initX, int initY) : x(initX), y(initY) {}

    int getX() const { return x; }
    void setX(int newX);
    int getY() const { return y; }
    void setY(int newY);
    void setXY(int newX, int newY);

private:
    int x;
    int y;
};

#endif
