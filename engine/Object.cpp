// The game-object base: interests routed by name, velocity steps with their
// carries, and the default event handling.
#include "Object.h"

#include <cmath>

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "GameManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "WorldManager.h"

Object::Object()
    : interestCount(0), position(), type(), solidness(SOLID_BLOCKING), xVelocity(0), xVelocityCarry(0),
      yVelocity(0), yVelocityCarry(0), collisionValue(0), listedInWorld(false), solidBucket(-1) {
    WorldManager::getInstance().insertObject(this);
}

Object::~Object() {
    const int names = interestCount;
    for (int i = 0; i < names; i++)
        unregisterInterest(interests[0]);
    WorldManager::getInstance().removeObject(this);
}

void Object::setType(std::string newType) { type = newType; }

const std::string &Object::getType() const { return type; }

void Object::setPosition(Position newPosition) {
    position = newPosition;
    if (listedInWorld)
        WorldManager::getInstance().recount(this);
}

Manager &Object::managerFor(const std::string &eventName) {
    if (eventName == "__step__")
        return GameManager::getInstance();
    if (eventName == "__keyboard__" || eventName == "__mouse__")
        return InputManager::getInstance();
    return WorldManager::getInstance();
}

static const char *routingRecord(const std::string &eventName) {
    if (eventName == "__step__")
        return "GameManager---register";
    if (eventName == "__keyboard__" || eventName == "__mouse__")
        return "InputManager---register";
    return "WorldManager---register";
}

int Object::registerInterest(std::string eventName) {
    if (interestCount == OBJECT_INTEREST_CAPACITY)
        return -1;
    interests[interestCount] = eventName;
    LogManager::getInstance().writeLog("%s", routingRecord(eventName));
    managerFor(eventName).registerInterest(this, eventName);
    interestCount++;
    return 0;
}

int Object::unregisterInterest(std::string eventName) {
    int found = -1;
    for (int i = interestCount - 1; i >= 0 && found < 0; i--)
        if (interests[i] == eventName)
            found = i;
    if (found < 0)
        return -1;
    managerFor(eventName).unregisterInterest(this, eventName);
    for (int i = found; i < interestCount - 1; i++)
        interests[i] = interests[i + 1];
    interestCount--;
    interests[interestCount].clear();
    return 0;
}

int Object::getInterestCount() const { return interestCount; }

int Object::eventHandler(Event *event) {
    const std::string &name = event->getType();
    WorldManager &world = WorldManager::getInstance();
    if (name == "__step__") {
        world.insertObject(this);
    } else if (name == "__out__") {
        world.markForDelete(this);
    } else if (name == "__mouse__") {
        const EventMouse *mouse = static_cast<EventMouse *>(event);
        setPosition(Position(mouse->getMouseX(), mouse->getMouseY()));
        LogManager::getInstance().writeLog("X = %d,Y = %d", mouse->getMouseX(), mouse->getMouseY());
    } else if (name == "__keyboard__") {
        const int key = static_cast<EventKeyboard *>(event)->getKey();
        const int x = position.getX();
        const int y = position.getY();
        if (key == 'q')
            GameManager::getInstance().setGameOver();
        else if (key == 'a')
            setPosition(Position(x - 1, y));
        else if (key == 'd')
            setPosition(Position(x + 1, y));
        else if (key == 'w')
            setPosition(Position(x, y - 1));
        else if (key == 's')
            setPosition(Position(x, y + 1));
    } else if (name == "__collision__") {
        world.markForDelete(this);
    }
    return 0;
}

void Object::draw() {}

void Object::setXVelocity(float newXVelocity) { xVelocity = newXVelocity; }

float Object::getXVelocity() const { return xVelocity; }

void Object::setYVelocity(float newYVelocity) { yVelocity = newYVelocity; }

float Object::getYVelocity() const { return yVelocity; }

// A negative velocity runs the same carry arithmetic on its magnitude, so it
// moves as the mirror image of the positive one.
int Object::velocityStep(float velocity, float &carry) {
    if (velocity == 0)
        return 0;
    const float speed = velocity > 0 ? velocity : -velocity;
    carry -= speed;
    if (carry == 0)
        return 0;
    const float rest = 1.0f - carry;
    const int n = static_cast<int>(std::floor(rest));
    carry = static_cast<float>(std::fmod(static_cast<double>(carry), 1.0) + 1.0);
    return velocity > 0 ? n : -n;
}

int Object::getXVelocityStep() { return velocityStep(xVelocity, xVelocityCarry); }

int Object::getYVelocityStep() { return velocityStep(yVelocity, yVelocityCarry); }

int Object::setSolidness(Solidness newSolidness) {
    solidness = newSolidness;
    if (listedInWorld)
        WorldManager::getInstance().recount(this);
    return 0;
}

void Object::setCollisionValue(int newCollisionValue) { collisionValue = newCollisionValue; }
