// A cursor over an ObjectList.
#include "ObjectListIterator.h"

ObjectListIterator::ObjectListIterator() : cursor(0), list(nullptr) {}

ObjectListIterator::ObjectListIterator(const ObjectList *walked) : cursor(0), list(walked) { first(); }

void ObjectListIterator::first() { cursor = 0; }

void ObjectListIterator::next() { cursor++; }

bool ObjectListIterator::isDone() const { return list == nullptr || cursor >= list->count; }

Object *ObjectListIterator::currentObject() const {
    if (isDone())
        return nullptr;
    return list->entries[cursor];
}
