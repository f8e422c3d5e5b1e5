// A cursor over an ObjectList that re-reads the live count at every step.
#ifndef QUILLMERE_OBJECTLISTITERATOR_H
#define QUILLMERE_OBJECTLISTITERATOR_H

#include "ObjectList.h"

class ObjectListIterator {
public:
    ObjectListIterator();
    explicit ObjectListIterator(const ObjectList *walked);

    // Inline: they run once per entry of every walk over the world.
    void first() { cursor = 0; }
    void next() { cursor++; }
    bool isDone() const { return list == nullptr || cursor >= list->count; }
    Object *currentObject() const { return isDone() ? nullptr : list->entries[cursor]; }

private:
    int cursor;
    const ObjectList *list;
};

#endif
