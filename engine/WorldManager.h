// Owns the game world: every object, its deferred deletion, the per-frame
// movement and drawing passes, and the contact rules between game objects.
#ifndef QUILLMERE_WORLDMANAGER_H
#define QUILLMERE_WORLDMANAGER_H

#include <string>
#include <vector>

#include "Manager.h"
#include "ObjectList.h"
#include "Position.h"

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

    ObjectList isCollision(Object *object, Position where);
    // Brings the count of solid objects by cell up to date after an object's
    // position, solidness or membership of the world has changed.
    void recount(Object *object);
    // Moves a listed object from its old type's members to its new type's.
    void retype(Object *object, int oldType);
    int moveObject(Object *object, Position where);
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
    bool withinReach() const;

    static int cellBucket(Position where);
    std::vector<Object *> &membersOf(int type);

    ObjectList allObjects;
    ObjectList markedForDelete;
    // Solid objects in the world by cell, folded to 16384 rows of 32 columns:
    // a world 5000 objects tall spans some 10 000 rows, and a fold of 4096
    // made one move in four there walk the world for nothing.
    // A bucket of 0 proves a cell free of solid objects; any other count
    // sends isCollision on its walk. Row-major, so that a screen's cells use
    // a page or two of it. Left to the zero-filling of static storage (the
    // one instance is a static): clearing it would write all 512 pages.
    static const int SOLID_CELL_BUCKETS = 16384 * 32;
    int solidCells[SOLID_CELL_BUCKETS];
    // The listed objects of each type, in world order, by type number: the
    // contact rules want the player or the wall boxes, one or two objects of
    // the world, and walking all of it for them made the rules quadratic.
    std::vector<std::vector<Object *>> membersByType;
    int checkX;
    int checkY;
    int otherX;
    int otherY;
    int checkRadius;
    int otherRadius;
};

#endif
