// Probes for the enemy and power-up tests: where an object sits in the
// interest registries, and which star form is drawn at a cell.
#ifndef QUILLMERE_ENEMYPROBES_H
#define QUILLMERE_ENEMYPROBES_H

#include <string>

class Manager;
class Object;

// Entries of the object in the manager's list for one event name (0 when the
// name has no slot).
int interestEntries(const Manager &manager, const std::string &eventName, const Object *object);

// Entries of the object in every list of the game, world and input managers.
int entriesAnywhere(const Object *object);

// "plus" or "cross" when the 3x3 cells around (x, y) show that red bold
// form and nothing else; otherwise the nine glyphs, for the failure message.
std::string starFormAt(int x, int y);

#endif
