// Small free helpers of the engine.
#include "utility.h"

bool positionsIntersect(Position a, Position b) { return a.getX() == b.getX() && a.getY() == b.getY(); }
