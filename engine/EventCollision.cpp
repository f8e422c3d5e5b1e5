// A contact raised by a move.
#include "EventCollision.h"

// Carries two object pointers that it neither owns nor checks; built this way both are null until
// the setters run, so a reader must allow for that.
EventCollision::EventCollision() : position(), object1(nullptr), object2(nullptr) {}

// Neither constructor names the event: its type stays "__undefined__" until setType is called.
EventCollision::EventCollision(Object *initObject1, Object *initObject2, Position initPosition)
    : position(initPosition), object1(initObject1), object2(initObject2) {}

Object *EventCollision::getObject1() const { return object1; }

void EventCollision::setObject1(Object *newObject1) { object1 = newObject1; }

Object *EventCollision::getObject2() const { return object2; }

void EventCollision::setObject2(Object *newObject2) { object2 = newObject2; }

Position EventCollision::getPosition() const { return position; }

void EventCollision::setPosition(Position newPosition) { position = newPosition; }
