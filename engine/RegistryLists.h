// The object lists of an interest registry, one a slot, each built when its
// slot first comes into use: building all 100 up front wrote to 100 pages,
// 40 KB apart, in every manager, though a manager uses a handful of slots.
#ifndef QUILLMERE_REGISTRYLISTS_H
#define QUILLMERE_REGISTRYLISTS_H

#include <new>

#include "ObjectList.h"

const int EVENT_SLOT_CAPACITY = 100;

class RegistryLists {
public:
    RegistryLists();

    // The slot's list, built first (with any below it) if it never was.
    ObjectList &use(int slot);
    // A slot in use, so built already; inline, as every delivery reads one.
    ObjectList &at(int slot) { return *std::launder(reinterpret_cast<ObjectList *>(room[slot])); }
    const ObjectList &at(int slot) const { return *std::launder(reinterpret_cast<const ObjectList *>(room[slot])); }
    int getBuilt() const;

private:
    RegistryLists(const RegistryLists &) = delete;
    RegistryLists &operator=(const RegistryLists &) = delete;

    alignas(ObjectList) unsigned char room[EVENT_SLOT_CAPACITY][sizeof(ObjectList)];
    // Slots are used from the lowest, so those below `built` are built.
    int built;
};

#endif
