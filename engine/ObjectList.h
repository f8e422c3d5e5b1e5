// A fixed-capacity list of object pointers in insertion order; it owns nothing.
#ifndef QUILLMERE_OBJECTLIST_H
#define QUILLMERE_OBJECTLIST_H

class Object;

const int OBJECT_LIST_CAPACITY = 5000;

class ObjectList {
public:
    ObjectList();
    // Copies only the entries in use: a full copy of 5000 pointers per call
    // would dominate every move of a solid object.
    ObjectList(const ObjectList &other);
    ObjectList &operator=(const ObjectList &other);

    int insert(Object *object);
    int remove(Object *object);
    // Takes the first entry equal to `object` out as `remove` does, but
    // silently: for lists whose entries leave without a record of their own.
    bool discard(Object *object);
    bool isEmpty();
    bool isFull();
    int getCount() const;
    // The entry at an index below the count, for walks that skip ahead.
    Object *getEntry(int index) const { return entries[index]; }
    void clear();

private:
    friend class ObjectListIterator;

    int count;
    Object *entries[OBJECT_LIST_CAPACITY];
};

#endif
