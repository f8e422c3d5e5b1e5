// Taking the memory that is left, in small blocks, so that any request of
// the code under test fails.
#include "MemoryHog.h"

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>
#include <unistd.h>

static const size_t kBlock = 1024;

MemoryHog::MemoryHog() { blocks.reserve(1 << 20); }

MemoryHog::~MemoryHog() { releaseAll(); }

int MemoryHog::limitToPresentSize() {
    long pages = 0;
    FILE *statm = fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return -1;
    const bool read = fscanf(statm, "%ld", &pages) == 1;
    fclose(statm);
    struct rlimit limit;
    if (!read || getrlimit(RLIMIT_AS, &limit) != 0)
        return -1;
    // Only the soft limit, so that it can be lifted again.
    limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    return setrlimit(RLIMIT_AS, &limit) == 0 ? 0 : -1;
}

// Memory given back to the allocator does not always make room for the next
// request (glibc may have gone over to mapping its growth), so the limit goes.
int MemoryHog::liftLimit() {
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return -1;
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_AS, &limit);
}

bool MemoryHog::takeAll() {
    while (blocks.size() < blocks.capacity()) {
        void *block = malloc(kBlock);
        if (block == nullptr)
            return true;
        blocks.push_back(block);
    }
    return false;
}

void MemoryHog::releaseAll() {
    for (void *block : blocks)
        free(block);
    blocks.clear();
}
