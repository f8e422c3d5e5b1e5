// Probes for the enemy and power-up tests.
#include "EnemyProbes.h"

#include "GameManager.h"
#include "InputManager.h"
#include "Manager.h"
#include "ObjectListIterator.h"
#include "TestTerminal.h"
#include "WorldManager.h"

// Slots are matched by name and entries by address, without looking into the object, so one
// registered twice counts twice. entriesAnywhere feeds each manager's own slot names back through
// this count, which relies on a name having one slot per manager. starFormAt stands apart and
// reads only the terminal.
int interestEntries(const Manager &manager, const std::string &eventName, const Object *object) {
    int found = 0;
    for (int slot = 0; slot < manager.getEventCount(); slot++) {
        if (manager.getEventName(slot) != eventName)
            continue;
        for (ObjectListIterator it(manager.getEventList(slot)); !it.isDone(); it.next())
            if (it.currentObject() == object)
                found++;
    }
    return found;
}

int entriesAnywhere(const Object *object) {
    const Manager *managers[] = {&GameManager::getInstance(), &WorldManager::getInstance(),
                                 &InputManager::getInstance()};
    int found = 0;
    for (const Manager *manager : managers)
        for (int slot = 0; slot < manager->getEventCount(); slot++)
            found += interestEntries(*manager, manager->getEventName(slot), object);
    return found;
}

std::string starFormAt(int x, int y) {
    // Rows top to bottom, columns left to right.
    static const char *kPlus[] = {" | ", "-X-", " | "};
    static const char *kCross[] = {"\\ /", " X ", "/ \\"};
    std::string seen;
    // Both forms start as possible and one wrong cell rules a form out; the top left cell, blank
    // in one and a backslash in the other, already separates them.
    bool plus = true;
    bool cross = true;
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            const char glyph = TestTerminal::glyphAt(x + dx, y + dy);
            const bool red = TestTerminal::pairAt(x + dx, y + dy) == 1 && TestTerminal::boldAt(x + dx, y + dy);
            seen += glyph;
            // A blank cell has no visible colour, so only the drawn glyphs must be red and bold.
            const bool blank = glyph == ' ';
            plus = plus && glyph == kPlus[dy + 1][dx + 1] && (blank || red);
            cross = cross && glyph == kCross[dy + 1][dx + 1] && (blank || red);
        }
        // Ends a row, so an empty area reads as three blanks and a semicolon, three times.
        seen += ';';
    }
    if (plus)
        return "plus";
    if (cross)
        return "cross";
    return seen;
}
