// A cell on the screen.
#include "Position.h"

void Position::setX(int newX) { x = newX; }

void Position::setY(int newY) { y = newY; }

void Position::setXY(int newX, int newY) {
    x = newX;
    y = newY;
}
