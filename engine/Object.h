// The base of everything in the game world: position, type, velocity,
// solidness, and the event names the object registered for.
#ifndef QUILLMERE_OBJECT_H
#define QUILLMERE_OBJECT_H

#include <string>

#include "Position.h"

class Event;
class Manager;

const int OBJECT_INTEREST_CAPACITY = 100;

enum Solidness {
    SOLID_BLOCKING = 0,
    SOLID_PASSABLE = 1,
    NOT_SOLID = 2,
};

class Object {
public:
    Object();
    virtual ~Object();

    void setType(std::string newType);
    std::string getType() const;

    void setPosition(Position newPosition);
    Position getPosition() const;

    virtual int eventHandler(Event *event);
    virtual void draw();

    int registerInterest(std::string eventName);
    int unregisterInterest(std::string eventName);
    int getInterestCount() const;

    void setXVelocity(float newXVelocity);
    float getXVelocity() const;
    void setYVelocity(float newYVelocity);
    float getYVelocity() const;
    int getXVelocityStep();
    int getYVelocityStep();

    bool isSolid() const;
    int setSolidness(Solidness newSolidness);
    Solidness getSolidness() const;

    void setCollisionValue(int newCollisionValue);
    int getCollisionValue() const;

private:
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    static Manager &managerFor(const std::string &eventName);
    static int velocityStep(float velocity, float &carry);

    int interestCount;
    std::string interests[OBJECT_INTEREST_CAPACITY];
    Position position;
    std::string type;
    Solidness solidness;
    float xVelocity;
    float xVelocityCarry;
    float yVelocity;
    float yVelocityCarry;
    int collisionValue;
};

#endif
