// Probes for the tests of the world: whether an object is listed in it.
#ifndef QUILLMERE_WORLDPROBES_H
#define QUILLMERE_WORLDPROBES_H

class Object;

// True when the world manager's list of all objects holds the object.
bool inWorld(const Object *object);

#endif
