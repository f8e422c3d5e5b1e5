// Owns the game world: every object, its deferred deletion, the per-frame
// movement and drawing passes; its contact test runs the game's contact rules.
#ifndef QUILLMERE_WORLDMANAGER_H
#define QUILLMERE_WORLDMANAGER_H

#include <string>
#include <vector>

#include "ContactRules.h"
#include "Manager.h"
#include "ObjectList.h"
#include "Position.h"
#include "SolidCellIndex.h"
#include "TypeIndex.h"

class Object;

class WorldManager : public Manager {
public:
    static WorldManager &getInstance();

    bool isValid(std::string eventName) override;
    int startUp() override;
    void shutDown() override;

    int insertObject(Object *object);
    int removeObject(Object *object);
    int markForDelete(Object *object);
    void update();
    void draw();
    ObjectList getAllObjects() const;
    int getObjectCount() const;
    int getMarkedCount() const;
    // The listed objects of one type (a number of TypeIndex::numberOf), in
    // world order: a display that shows one object's state finds it here
    // without walking the world every frame.
    const std::vector<Object *> &objectsOfType(int typeNumber) { return byType.membersOf(typeNumber); }

    ObjectList isCollision(Object *object, Position where);
    // Bring the indexes up to date after an object's position or solidness,
    // or the type of a listed object, has changed.
    void recount(Object *object);
    void retype(Object *object, int oldType);
    int moveObject(Object *object, Position where);
    // The game's contact rules for `object`, read at its own position: true
    // when one fires. `where` is not read.
    bool checkCollision(Object *object, Position where);

    // Deletes every object, marked or listed, and forgets the rest of the
    // world's state, as at start-up.
    void reset();

private:
    WorldManager();
    WorldManager(const WorldManager &) = delete;
    WorldManager &operator=(const WorldManager &) = delete;

    void deleteMarked();
    void moveAll();
    void raiseOut();

    ObjectList allObjects;
    ObjectList markedForDelete;
    SolidCellIndex solidCells;
    TypeIndex byType;
    ContactRules contactRules;
};

#endif
