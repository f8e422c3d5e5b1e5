// A key read from the terminal, with its code exactly as ncurses returned it.
#ifndef QUILLMERE_EVENTKEYBOARD_H
#define QUILLMERE_EVENTKEYBOARD_H

#include "Event.h"

class EventKeyboard : public Event {
public:
    EventKeyboard();

    int getKey() const;
    void setKey(int newKey);

private:
    int key;
};

#endif
