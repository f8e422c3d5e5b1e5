// A key read from the terminal.
#include "EventKeyboard.h"

#include <curses.h>

// The header repeats these codes as plain numbers, so a curses.h that numbers the keys differently
// stops the build here.
static_assert(ARROW_DOWN == KEY_DOWN && ARROW_UP == KEY_UP && ARROW_LEFT == KEY_LEFT && ARROW_RIGHT == KEY_RIGHT,
              "the cursor keys are ncurses' own codes");

EventKeyboard::EventKeyboard() : key(0) {}

int EventKeyboard::getKey() const { return key; }

void EventKeyboard::setKey(int newKey) { key = newKey; }
