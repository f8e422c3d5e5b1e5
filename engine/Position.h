// A cell on the screen: column x from the left edge, row y from the top.
#ifndef QUILLMERE_POSITION_H
#define QUILLMERE_POSITION_H

class Position {
public:
    Position();
    Position(int initX, int initY);

    int getX() const;
    void setX(int newX);
    int getY() const;
    void setY(int newY);
    void setXY(int newX, int newY);

private:
    int x;
    int y;
};

#endif
