// Probes for the tests of the world.
#include "WorldProbes.h"

#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "WorldManager.h"

// Matches by address and never reads through the argument.
bool inWorld(const Object *object) {
    // Kept in a named local because the iterator takes its address.
    const ObjectList all = WorldManager::getInstance().getAllObjects();
    for (ObjectListIterator it(&all); !it.isDone(); it.next())
        if (it.currentObject() == object)
            return true;
    return false;
}
