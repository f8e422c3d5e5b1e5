// The world: every object, deferred deletion, the movement and drawing passes,
// movement with collision events, and the call into the game's contact rules.
#include "WorldManager.h"

#include "ContactRules.h"
#include "Event.h"
#include "EventCollision.h"
#include "LogManager.h"
#include "Object.h"
#include "ObjectListIterator.h"
#include "utility.h"

WorldManager::WorldManager() : allObjects(), markedForDelete(), solidCells() {}

WorldManager &WorldManager::getInstance() {
    static WorldManager instance;
    return instance;
}

bool WorldManager::isValid(std::string eventName) { return eventName != STEP_EVENT; }

// The cell counts are reserved here, so that a world without room for them
// is a failed start rather than a slower game.
int WorldManager::startUp() { return solidCells.reserve(); }

void WorldManager::shutDown() {}

int WorldManager::insertObject(Object *object) {
    for (ObjectListIterator it(&allObjects); !it.isDone(); it.next())
        if (it.currentObject() == object)
            return 0;
    const int result = allObjects.insert(object);
    if (result == 0) {
        byType.add(object);
        object->listedInWorld = true;
        recount(object);
    }
    return result;
}

// An object deleted straight after its mark must not leave the mark behind:
// the next update would delete freed memory, or a new object at its address.
int WorldManager::removeObject(Object *object) {
    markedForDelete.discard(object);
    const int result = allObjects.remove(object);
    if (result == 1) {
        byType.remove(object);
        object->listedInWorld = false;
        recount(object);
    }
    return result;
}

void WorldManager::recount(Object *object) {
    solidCells.place(object->solidBucket, object->listedInWorld && object->isSolid(), object->getPosition());
}

void WorldManager::retype(Object *object, int oldType) { byType.retype(object, oldType, allObjects); }

int WorldManager::markForDelete(Object *object) {
    for (ObjectListIterator it(&markedForDelete); !it.isDone(); it.next())
        if (it.currentObject() == object)
            return 0;
    const int stored = markedForDelete.insert(object);
    LogManager::getInstance().writeLog("deletion member %d", markedForDelete.getCount());
    // A mark that did not fit answers -1, so that the caller knows the object stays.
    return stored == 0 ? 0 : -1;
}

// Each entry leaves the list before its object is deleted, so the list holds
// live objects only, and a destructor that deletes or marks others finds
// them, and room for its marks, as anywhere else.
void WorldManager::deleteMarked() {
    while (markedForDelete.getCount() > 0) {
        Object *doomed = markedForDelete.getEntry(0);
        markedForDelete.discard(doomed);
        delete doomed;
    }
}

// Objects are marked and deleted as in play, so that they leave the
// registries too; one may leave another behind (the player its game-over
// screen), so the world is emptied in rounds, and whatever is still left
// after them is forgotten.
void WorldManager::reset() {
    const int kRounds = 16;
    for (int round = 0; round < kRounds && (allObjects.getCount() > 0 || markedForDelete.getCount() > 0); round++) {
        for (ObjectListIterator it(&allObjects); !it.isDone(); it.next())
            markForDelete(it.currentObject());
        deleteMarked();
    }
    while (allObjects.getCount() > 0)
        removeObject(allObjects.getEntry(0));
    markedForDelete.clear();
    byType.clear();
    solidCells.clear();
    resetRegistry();
}

void WorldManager::moveAll() {
    for (ObjectListIterator it(&allObjects); !it.isDone(); it.next()) {
        Object *object = it.currentObject();
        const int xStep = object->getXVelocityStep();
        const int yStep = object->getYVelocityStep();
        if (xStep == 0 && yStep == 0)
            continue;
        const Position at = object->getPosition();
        moveObject(object, Position(at.getX() + xStep, at.getY() + yStep));
    }
}

// Objects that fall off the screen decide for themselves, by their own row,
// whether to leave; without this the world would fill up within minutes.
void WorldManager::raiseOut() {
    Event out;
    out.setType(OUT_EVENT);
    onEvent(&out);
}

void WorldManager::update() {
    LogManager &log = LogManager::getInstance();
    log.writeLog("deletion member %d", markedForDelete.getCount());
    deleteMarked();
    log.writeLog("update member %d", allObjects.getCount());
    moveAll();
    raiseOut();
}

void WorldManager::draw() {
    for (ObjectListIterator it(&allObjects); !it.isDone(); it.next())
        it.currentObject()->draw();
}

ObjectList WorldManager::getAllObjects() const { return allObjects; }

int WorldManager::getObjectCount() const { return allObjects.getCount(); }

int WorldManager::getMarkedCount() const { return markedForDelete.getCount(); }

ObjectList WorldManager::isCollision(Object *object, Position where) {
    ObjectList hits;
    if (!solidCells.mayHoldAnother(where, object->solidBucket))
        return hits;
    for (ObjectListIterator it(&allObjects); !it.isDone(); it.next()) {
        Object *other = it.currentObject();
        // The row test first: it turns away nearly every entry without a call.
        if (other != object && other->getPosition().getY() == where.getY() && other->isSolid() &&
            positionsIntersect(other->getPosition(), where))
            hits.insert(other);
    }
    return hits;
}

int WorldManager::moveObject(Object *object, Position where) {
    if (!object->isSolid()) {
        object->setPosition(where);
        return 0;
    }
    ObjectList hits = isCollision(object, where);
    if (hits.isEmpty()) {
        object->setPosition(where);
        return 0;
    }
    EventCollision collision;
    collision.setType(COLLISION_EVENT);
    collision.setObject1(object);
    bool canMove = true;
    for (ObjectListIterator it(&hits); !it.isDone(); it.next()) {
        Object *other = it.currentObject();
        collision.setObject2(other);
        collision.setPosition(where);
        object->eventHandler(&collision);
        other->eventHandler(&collision);
        // Read after the handlers: they may change either side's solidness.
        if (object->getSolidness() == SOLID_BLOCKING && other->getSolidness() == SOLID_BLOCKING)
            canMove = false;
    }
    if (!canMove)
        return -1;
    object->setPosition(where);
    return 0;
}

bool WorldManager::checkCollision(Object *object, Position) { return contactRules.check(object, byType); }
