// A cursor over an ObjectList that re-reads the live count at every step.
#ifndef QUILLMERE_OBJECTLISTITERATOR_H
#define QUILLMERE_OBJECTLISTITERATOR_H

#include "ObjectList.h"

class ObjectListIterator {
public:
    ObjectListIterator();
    explicit ObjectListIterator(const ObjectList *walked);

    void first();
    void next();
    bool isDone() const;
    Object *currentObject() const;

private:
    int cursor;
    const ObjectList *list;
};

#endif
