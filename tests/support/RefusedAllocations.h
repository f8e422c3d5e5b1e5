// The no-throw allocations refused on demand, for a binary that tests what
// happens without room. It replaces the global no-throw operator new, so
// exactly one source of a test binary includes it.
#ifndef QUILLMERE_REFUSEDALLOCATIONS_H
#define QUILLMERE_REFUSEDALLOCATIONS_H

#include <cstddef>
#include <new>

namespace refusedAllocations {
inline bool refusing = false;
inline int refused = 0;
} // namespace refusedAllocations

// Forwards to the plain allocation, so that what it hands out is freed as
// any `new` is, the sanitizer's checks included.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    if (refusedAllocations::refusing) {
        refusedAllocations::refused++;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

#endif
