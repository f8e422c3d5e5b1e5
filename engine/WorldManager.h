// Owns the game world: every object, its deferred deletion, the per-frame
// movement and drawing passes, and the contact rules between game objects.
#ifndef QUILLMERE_WORLDMANAGER_H
#define QUILLMERE_WORLDMANAGER_H

#include <string>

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
    int moveObject(Object *object, Position where);
    bool checkCollision(Object *object, Position where);

private:
    WorldManager();
    WorldManager(const WorldManager &) = delete;
    WorldManager &operator=(const WorldManager &) = delete;

    void deleteMarked();
    void moveAll();
    void raiseOut();
    bool withinReach() const;

    ObjectList allObjects;
    ObjectList markedForDelete;
    int checkX;
    int checkY;
    int otherX;
    int otherY;
    int checkRadius;
    int otherRadius;
};

#endif
