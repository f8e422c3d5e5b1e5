// The registry's lists, built in place as their slots come into use.
#include "RegistryLists.h"

#include <new>

RegistryLists::RegistryLists() : built(0) {}

ObjectList &RegistryLists::use(int slot) {
    while (built <= slot) {
        new (room[built]) ObjectList;
        built++;
    }
    return at(slot);
}

int RegistryLists::getBuilt() const { return built; }
