// The game-object base: interests routed by name, velocity steps with their
// carries, and the default event handling.
#include "Object.h"

#include <cmath>

#include "Event.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "GameManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "TypeIndex.h"
#include "WorldManager.h"

// Hands each object to the world manager when it is built and takes it out when it is destroyed;
// in between, changes of type, position and solidness are passed on while the object is listed.
// Interests are routed by event name to one of three managers, and the object keeps its own list
// of the stored names so that the destructor can withdraw them. Velocities are turned into whole
// steps through a carry kept for each axis.
Object::Object()
    : interests(), position(), type(), typeNumberValue(0), solidness(SOLID_BLOCKING), xVelocity(0), xVelocityCarry(0),
      yVelocity(0), yVelocityCarry(0), collisionValue(0), overlay(false), listedInWorld(false), solidBucket(-1) {
    WorldManager::getInstance().insertObject(this);
}

Object::~Object() {
    // Each pass erases one name, so the loop ends. The managers' lists hold plain pointers, which
    // must be gone before the object is.
    while (!interests.empty())
        unregisterInterest(interests.front());
    if (overlay)
        GameManager::getInstance().removeOverlay(this);
    WorldManager::getInstance().removeObject(this);
}

void Object::setType(std::string newType) {
    const int oldType = typeNumberValue;
    type = newType;
    typeNumberValue = TypeIndex::numberOf(type);
    // The old number is passed along because the object already holds the new one.
    if (listedInWorld && typeNumberValue != oldType)
        WorldManager::getInstance().retype(this, oldType);
}

const std::string &Object::getType() const { return type; }

void Object::setPosition(Position newPosition) {
    position = newPosition;
    if (listedInWorld)
        WorldManager::getInstance().recount(this);
}

// Registering and unregistering both choose through here, so a name reaches the same manager each
// time. A name not listed here goes to the world manager, where registerInterest refuses it if
// isValid does.
Manager &Object::managerFor(const std::string &eventName) {
    if (eventName == STEP_EVENT)
        return GameManager::getInstance();
    if (eventName == KEYBOARD_EVENT || eventName == MOUSE_EVENT)
        return InputManager::getInstance();
    return WorldManager::getInstance();
}

// Tests the same names as managerFor, and must change with it or the log would name the wrong
// manager.
static const char *routingRecord(const std::string &eventName) {
    if (eventName == STEP_EVENT)
        return "GameManager---register";
    if (eventName == KEYBOARD_EVENT || eventName == MOUSE_EVENT)
        return "InputManager---register";
    return "WorldManager---register";
}

int Object::registerInterest(std::string eventName) {
    // A name registered twice takes two places of the hundred.
    if (getInterestCount() == OBJECT_INTEREST_CAPACITY)
        return -1;
    // Written before the manager is asked, so a refused interest leaves this record too.
    LogManager::getInstance().writeLog("%s", routingRecord(eventName));
    // Only a stored interest is noted: a refused one would take a place of the
    // hundred and be offered back at the end for nothing.
    if (managerFor(eventName).registerInterest(this, eventName) < 0)
        return -1;
    // The manager answers 0 for a name it already had and a positive slot count for a new one;
    // both mean stored.
    interests.push_back(eventName);
    return 0;
}

int Object::unregisterInterest(std::string eventName) {
    // Searches from the end, so of a name held twice the later entry goes first.
    int found = getInterestCount() - 1;
    while (found >= 0 && interests[found] != eventName)
        found--;
    if (found < 0)
        return -1;
    managerFor(eventName).unregisterInterest(this, eventName);
    interests.erase(interests.begin() + found);
    return 0;
}

int Object::getInterestCount() const { return static_cast<int>(interests.size()); }

int Object::eventHandler(Event *event) {
    const std::string &name = event->getType();
    WorldManager &world = WorldManager::getInstance();
    if (name == STEP_EVENT) {
        world.insertObject(this);
    } else if (name == OUT_EVENT) {
        // Left to the world rather than deleted here: the destructor would unregister the object,
        // the entries behind it in the list that Manager::onEvent is walking would move down one,
        // and the next object would miss the event.
        world.markForDelete(this);
    } else if (name == MOUSE_EVENT) {
        // The cast rests on the name alone, so whatever is sent as MOUSE_EVENT must be an
        // EventMouse; the keyboard branch relies on its name in the same way.
        const EventMouse *mouse = static_cast<EventMouse *>(event);
        setPosition(Position(mouse->getMouseX(), mouse->getMouseY()));
        LogManager::getInstance().writeLog("X = %d,Y = %d", mouse->getMouseX(), mouse->getMouseY());
    } else if (name == KEYBOARD_EVENT) {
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
    } else if (name == COLLISION_EVENT) {
        world.markForDelete(this);
    }
    return 0;
}

void Object::draw() {}

void Object::drawOverlay() {}

int Object::setOverlay(bool on) {
    if (on == overlay)
        return 0;
    GameManager &game = GameManager::getInstance();
    const int result = on ? game.addOverlay(this) : game.removeOverlay(this);
    // The flag follows only a successful change, so the destructor calls removeOverlay just for
    // objects the game manager accepted.
    if (result == 0)
        overlay = on;
    return result;
}

// The carry is left alone, so the next step starts from what the old velocity left behind.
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
    // The fractional part with the carry's sign, exactly what fmod(carry, 1.0)
    // gives: subtracting a double's integer part is exact.
    const double wide = carry;
    carry = static_cast<float>(wide - std::trunc(wide) + 1.0);
    return velocity > 0 ? n : -n;
}

int Object::setSolidness(Solidness newSolidness) {
    solidness = newSolidness;
    // The new value is stored first, so the world can read it from the object.
    if (listedInWorld)
        WorldManager::getInstance().recount(this);
    return 0;
}

void Object::setCollisionValue(int newCollisionValue) { collisionValue = newCollisionValue; }
