// The object lists of an interest registry, one a slot, each reserved when
// its slot first comes into use: a manager uses a handful of its 100 slots,
// and room for all of them, 4 MB in each manager, was address space taken
// whether used or not.
#ifndef QUILLMERE_REGISTRYLISTS_H
#define QUILLMERE_REGISTRYLISTS_H

#include "ObjectList.h"

const int EVENT_SLOT_CAPACITY = 100;

class RegistryLists {
public:
    RegistryLists();
    ~RegistryLists();

    // The slot's list, reserved first (with any below it) if it never was;
    // null when there is no room for it.
    ObjectList *use(int slot);
    // A slot in use, so reserved already; inline, as every delivery reads one.
    ObjectList &at(int slot) { return *lists[slot]; }
    const ObjectList &at(int slot) const { return *lists[slot]; }
    int getBuilt() const;

private:
    RegistryLists(const RegistryLists &) = delete;
    RegistryLists &operator=(const RegistryLists &) = delete;

    ObjectList *lists[EVENT_SLOT_CAPACITY];
    // Slots are used from the lowest, so those below `built` are reserved.
    int built;
};

#endif
