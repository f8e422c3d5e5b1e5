// A cursor over an ObjectList.
#include "ObjectListIterator.h"

ObjectListIterator::ObjectListIterator() : cursor(0), list(nullptr) {}

ObjectListIterator::ObjectListIterator(const ObjectList *walked) : cursor(0), list(walked) { first(); }
