// A contact raised by a move: the mover, the object moved into, and where.
#ifndef QUILLMERE_EVENTCOLLISION_H
#define QUILLMERE_EVENTCOLLISION_H

#include "Event.h"
#include "Position.h"

class Object;

class EventCollision : public Event {
public:
    EventCollision();
    EventCollision(Object *initObject1, Object *initObject2, Position initPosition);

    Object *getObject1() const;
    void setObject1(Object *newObject1);
    Object *getObject2() const;
    void setObject2(Object *newObject2);
    Position getPosition() const;
    void setPosition(Position newPosition);

private:
    Position position;
    Object *object1;
    Object *object2;
};

#endif
