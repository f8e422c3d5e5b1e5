// The base of everything in the game world: position, type, velocity,
// solidness, and the event names the object registered for.
#ifndef QUILLMERE_OBJECT_H
#define QUILLMERE_OBJECT_H

#include <string>
#include <vector>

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
    const std::string &getType() const;
    // The type's number in the world's type index, kept with the string.
    int getTypeNumber() const { return typeNumberValue; }

    void setPosition(Position newPosition);
    // Inline, as are the solidness and collision reads: walks over the whole
    // world read them for every entry.
    Position getPosition() const { return position; }

    virtual int eventHandler(Event *event);
    virtual void draw();
    // Drawn after the whole world, once the object is an overlay; nothing.
    virtual void drawOverlay();
    // Adds the object to the game manager's overlays, or takes it out; it
    // leaves them by itself when it is destroyed.
    int setOverlay(bool on);
    bool isOverlay() const { return overlay; }

    int registerInterest(std::string eventName);
    int unregisterInterest(std::string eventName);
    int getInterestCount() const;

    void setXVelocity(float newXVelocity);
    float getXVelocity() const;
    void setYVelocity(float newYVelocity);
    float getYVelocity() const;
    // Inline for the still: the movement pass asks every object every frame,
    // and most never move sideways.
    int getXVelocityStep() { return xVelocity == 0 ? 0 : velocityStep(xVelocity, xVelocityCarry); }
    int getYVelocityStep() { return yVelocity == 0 ? 0 : velocityStep(yVelocity, yVelocityCarry); }

    bool isSolid() const { return solidness == SOLID_BLOCKING || solidness == SOLID_PASSABLE; }
    int setSolidness(Solidness newSolidness);
    Solidness getSolidness() const { return solidness; }

    void setCollisionValue(int newCollisionValue);
    int getCollisionValue() const { return collisionValue; }

private:
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    static Manager &managerFor(const std::string &eventName);
    static int velocityStep(float velocity, float &carry);

    // Grows as names are registered, up to the capacity: most objects want
    // two or three, and walls are made and dropped every other frame.
    std::vector<std::string> interests;
    Position position;
    std::string type;
    int typeNumberValue;
    Solidness solidness;
    float xVelocity;
    float xVelocityCarry;
    float yVelocity;
    float yVelocityCarry;
    int collisionValue;
    bool overlay;
    // The world's notes for its indexes: whether the object is in its list,
    // and the cell bucket its solid-cell index counts it in (-1 for none).
    friend class WorldManager;
    bool listedInWorld;
    int solidBucket;
};

#endif
