// Memory made short on purpose, in a child of a test: the address space
// limited to its present size, and whatever is left of it taken.
#ifndef QUILLMERE_MEMORYHOG_H
#define QUILLMERE_MEMORYHOG_H

#include <cstddef>
#include <vector>

class MemoryHog {
public:
    // Its own list of blocks is made now, so that it never grows while
    // memory is short.
    MemoryHog();
    ~MemoryHog();

    // Limits the process's address space to its present size: nothing more
    // can be mapped. 0, or -1 when the limit could not be set.
    static int limitToPresentSize();
    // The soft limit raised to the hard one again: 0, or -1.
    static int liftLimit();

    // Takes every block that can still be had; true when it took them all.
    bool takeAll();
    void releaseAll();

private:
    MemoryHog(const MemoryHog &) = delete;
    MemoryHog &operator=(const MemoryHog &) = delete;

    std::vector<void *> blocks;
};

#endif
