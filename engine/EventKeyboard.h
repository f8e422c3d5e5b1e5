// A key read from the terminal, with its code exactly as ncurses returned it.
#ifndef QUILLMERE_EVENTKEYBOARD_H
#define QUILLMERE_EVENTKEYBOARD_H

#include "Event.h"

// The cursor keys' codes as ncurses reports them, for code that does not
// include ncurses itself.
const int ARROW_DOWN = 258;
const int ARROW_UP = 259;
const int ARROW_LEFT = 260;
const int ARROW_RIGHT = 261;

class EventKeyboard : public Event {
public:
    EventKeyboard();

    int getKey() const;
    void setKey(int newKey);

private:
    int key;
};

#endif
