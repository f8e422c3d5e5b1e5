// Small free helpers of the engine.
#ifndef QUILLMERE_UTILITY_H
#define QUILLMERE_UTILITY_H

#include "Position.h"

bool positionsIntersect(Position a, Position b);

#endif
