// The world: every object, deferred deletion, the movement and drawing passes,
// movement with collision events, and the contact rules of the game.
#include "WorldManager.h"

#include "Box.h"
#include "Corridor.h"
#include "Event.h"
#include "EventCollision.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "Object.h"
#include "ObjectListIterator.h"
#include "Player.h"
#include "PowerHolder.h"
#include "utility.h"

WorldManager::WorldManager()
    : allObjects(), markedForDelete(), checkX(0), checkY(0), otherX(0), otherY(0), checkRadius(0), otherRadius(0) {}

WorldManager &WorldManager::getInstance() {
    static WorldManager instance;
    return instance;
}

bool WorldManager::isValid(std::string eventName) { return eventName != STEP_EVENT; }

int WorldManager::startUp() { return 0; }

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

int WorldManager::removeObject(Object *object) {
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
    markedForDelete.insert(object);
    LogManager::getInstance().writeLog("deletion member %d", markedForDelete.getCount());
    return 0;
}

void WorldManager::deleteMarked() {
    for (ObjectListIterator it(&markedForDelete); !it.isDone(); it.next()) {
        Object *doomed = it.currentObject();
        if (doomed != nullptr)
            delete doomed;
    }
    markedForDelete.clear();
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
    out.setType("__out__");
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
    collision.setType("__collision__");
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

bool WorldManager::withinReach() const {
    const int dx = checkX - otherX;
    const int dy = checkY - otherY;
    const int reach = checkRadius + otherRadius;
    return dx * dx + dy * dy <= reach * reach;
}

// Which rule can apply is decided by the caller's type alone, so it is found
// once, and the walk only visits the entries of the one type that rule needs:
// the type index holds them in world order. The rules add no objects.
bool WorldManager::checkCollision(Object *object, Position) {
    static const int kEnemy = TypeIndex::numberOf("enemy");
    static const int kPowerUp = TypeIndex::numberOf("powerup");
    static const int kPlayer = TypeIndex::numberOf("player");
    static const int kWallBox = TypeIndex::numberOf("WallBox");
    const Position at = object->getPosition();
    checkX = at.getX();
    checkY = at.getY();
    checkRadius = object->getCollisionValue();
    const int type = object->getTypeNumber();
    if (type != kEnemy && type != kPowerUp && type != kPlayer)
        return false;
    const std::vector<Object *> &others = byType.membersOf(type == kPlayer ? kWallBox : kPlayer);
    for (size_t i = 0; i < others.size(); i++) {
        Object *other = others[i];
        if (other == object)
            continue;
        bool met = false;
        if (type == kEnemy)
            met = enemyMeetsPlayer(other);
        else if (type == kPowerUp)
            met = powerUpMeetsPlayer(object, other);
        else
            met = playerInsideBox(other);
        if (met)
            return true;
    }
    return false;
}

// A touch kills an unprotected player and the walk goes on; a protected one
// ends it. The middle band's extra reach adds up over the players met.
bool WorldManager::enemyMeetsPlayer(Object *other) {
    otherX = other->getPosition().getX();
    otherY = other->getPosition().getY();
    if (Corridor::inBand(GraphicsManager::getInstance().getHorizontal(), checkX))
        checkRadius += 3;
    otherRadius = other->getCollisionValue();
    Player *player = withinReach() ? dynamic_cast<Player *>(other) : nullptr;
    if (player == nullptr)
        return false;
    if (player->getPower() == POWER_SHIELD || player->getPower() == POWER_SUPER)
        return true;
    player->playerDie();
    return false;
}

bool WorldManager::powerUpMeetsPlayer(Object *object, Object *other) {
    otherX = other->getPosition().getX();
    otherY = other->getPosition().getY();
    otherRadius = other->getCollisionValue();
    const PowerHolder *token = withinReach() ? dynamic_cast<PowerHolder *>(object) : nullptr;
    Player *player = token != nullptr ? dynamic_cast<Player *>(other) : nullptr;
    if (player == nullptr)
        return false;
    const int power = token->getPower();
    player->setPower(power);
    if (power == POWER_DOUBLE_SCORE)
        GameManager::getInstance().setGameStep(15);
    return true;
}

// The corner tests first: the box's size is needed only once the player is
// below and right of its top-left corner. All bounds are inclusive.
bool WorldManager::playerInsideBox(Object *other) {
    otherX = other->getPosition().getX();
    otherY = other->getPosition().getY();
    if (otherY > checkY || otherX > checkX)
        return false;
    const Box *box = dynamic_cast<Box *>(other);
    return box != nullptr && checkY <= otherY + box->getHeight() && checkX <= otherX + box->getWidth();
}
