// The world's objects by type, each type's in world order: the contact rules
// want the player or the wall boxes, one or two objects of the world, and
// walking all of it for them made the rules quadratic.
#ifndef QUILLMERE_TYPEINDEX_H
#define QUILLMERE_TYPEINDEX_H

#include <string>
#include <vector>

class Object;
class ObjectList;

class TypeIndex {
public:
    // Each distinct type string is given a number once, for the life of the
    // process; the empty type of a new object is number 0.
    static int numberOf(const std::string &type);

    void add(Object *object);
    void remove(Object *object);
    // Moves a listed object from its old type's members to its present one's.
    // The new type's members are gathered again from `world`, to keep world
    // order, unless the object is the world's last entry.
    void retype(Object *object, int oldType, const ObjectList &world);
    // Inline for a known type: the contact rules ask at every call.
    const std::vector<Object *> &membersOf(int type) {
        return type < static_cast<int>(members.size()) ? members[type] : listOf(type);
    }
    void clear();

private:
    std::vector<Object *> &listOf(int type);

    std::vector<std::vector<Object *>> members;
};

#endif
