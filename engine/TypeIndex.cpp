// The world's objects by type number.
#include "TypeIndex.h"

#include <algorithm>

#include "Object.h"
#include "ObjectList.h"

// A dozen types at most, so a list searched in order will do.
int TypeIndex::numberOf(const std::string &type) {
    static std::vector<std::string> known(1);
    const int count = static_cast<int>(known.size());
    for (int i = 0; i < count; i++)
        if (known[i] == type)
            return i;
    known.push_back(type);
    return count;
}

std::vector<Object *> &TypeIndex::listOf(int type) {
    if (type >= static_cast<int>(members.size()))
        members.resize(type + 1);
    return members[type];
}

void TypeIndex::add(Object *object) { listOf(object->getTypeNumber()).push_back(object); }

static void forget(std::vector<Object *> &list, const Object *object) {
    const auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end())
        list.erase(found);
}

void TypeIndex::remove(Object *object) { forget(listOf(object->getTypeNumber()), object); }

// An object takes its type just after it joins the world, as the last entry;
// any other that changes type has its new type's members gathered again.
void TypeIndex::retype(Object *object, int oldType, const ObjectList &world) {
    forget(listOf(oldType), object);
    const int type = object->getTypeNumber();
    std::vector<Object *> &list = listOf(type);
    const int count = world.getCount();
    if (count > 0 && world.getEntry(count - 1) == object) {
        list.push_back(object);
        return;
    }
    list.clear();
    for (int i = 0; i < count; i++)
        if (world.getEntry(i)->getTypeNumber() == type)
            list.push_back(world.getEntry(i));
}

void TypeIndex::clear() {
    for (std::vector<Object *> &list : members)
        list.clear();
}
