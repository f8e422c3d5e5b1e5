// Small free helpers of the engine.
#ifndef QUILLMERE_UTILITY_H
#define QUILLMERE_UTILITY_H

#include <cstddef>

#include "Position.h"

bool positionsIntersect(Position a, Position b);

// Writes on after a write that went out in part, so that a failure leaves
// in errno what stopped it (a full disk, a size limit), never an older value.
bool writeWhole(int fd, const char *data, size_t size);

#endif
