// The registry's lists, reserved as their slots come into use.
#include "RegistryLists.h"

#include <new>

RegistryLists::RegistryLists() : lists(), built(0) {}

RegistryLists::~RegistryLists() {
    for (int i = 0; i < built; i++)
        delete lists[i];
}

ObjectList *RegistryLists::use(int slot) {
    while (built <= slot) {
        lists[built] = new (std::nothrow) ObjectList;
        if (lists[built] == nullptr)
            return nullptr;
        built++;
    }
    return lists[slot];
}

int RegistryLists::getBuilt() const { return built; }
