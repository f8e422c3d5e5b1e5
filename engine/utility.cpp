// Small free helpers of the engine.
#include "utility.h"

#include <cerrno>

#include <unistd.h>

bool positionsIntersect(Position a, Position b) { return a.getX() == b.getX() && a.getY() == b.getY(); }

bool writeWhole(int fd, const char *data, size_t size) {
    while (size > 0) {
        const ssize_t wrote = write(fd, data, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A zero return sets no errno, so EIO gives callers that print strerror(errno) a true
        // reason.
        if (wrote == 0)
            errno = EIO;
        if (wrote <= 0)
            return false;
        // If 4 of 11 bytes went out, the next write starts at offset 4 with 7 left.
        data += wrote;
        size -= static_cast<size_t>(wrote);
    }
    return true;
}
