// A fixed-capacity list of object pointers; removal keeps the order of the rest.
#include "ObjectList.h"

#include "LogManager.h"

// Keeps the pointers packed at the front of a fixed array, with count marking the end of the part
// in use. Inserting adds at that end, and removing closes the gap. The tests for empty and full
// also write to the log when they hold.
ObjectList::ObjectList() : count(0) {}

ObjectList::ObjectList(const ObjectList &other) : count(other.count) {
    for (int i = 0; i < count; i++)
        entries[i] = other.entries[i];
}

ObjectList &ObjectList::operator=(const ObjectList &other) {
    count = other.count;
    for (int i = 0; i < count; i++)
        entries[i] = other.entries[i];
    return *this;
}

// Answers 0 when stored and the capacity, 5000, when full. Duplicates are not looked for.
int ObjectList::insert(Object *object) {
    if (isFull())
        return OBJECT_LIST_CAPACITY;
    // 499, not 500: the thresholds are the ones the log has always shown.
    if (count == 100 || count == 300 || count == 499)
        LogManager::getInstance().writeLog("Inserted Object %d.", count);
    entries[count] = object;
    count++;
    return 0;
}

// Answers 1 for a removal, 0 for an empty list and -1 for an object not found.
int ObjectList::remove(Object *object) {
    if (isEmpty())
        return 0;
    if (discard(object)) {
        LogManager::getInstance().writeLog("Removing object then count = %d.", count);
        return 1;
    }
    LogManager::getInstance().writeLog("Error: Error: no such object to be removed in the list");
    return -1;
}

bool ObjectList::discard(Object *object) {
    for (int i = 0; i < count; i++) {
        if (entries[i] != object)
            continue;
        // Taking B out of A B C D moves C and D down one and leaves a count of 3.
        for (int j = i; j < count - 1; j++)
            entries[j] = entries[j + 1];
        count--;
        return true;
    }
    return false;
}

bool ObjectList::isEmpty() {
    if (count > 0)
        return false;
    LogManager::getInstance().writeLog("ObjectList is empty.");
    return true;
}

bool ObjectList::isFull() {
    if (count < OBJECT_LIST_CAPACITY)
        return false;
    LogManager::getInstance().writeLog("ObjectList is full.");
    return true;
}

int ObjectList::getCount() const { return count; }

void ObjectList::clear() { count = 0; }
