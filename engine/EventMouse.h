// A mouse click read from the terminal: which click, and where.
#ifndef QUILLMERE_EVENTMOUSE_H
#define QUILLMERE_EVENTMOUSE_H

#include "Event.h"

// Action and coordinates are set one by one, and each setter leaves the others as they were, so a
// reused event keeps old values.
enum MouseActionList {
    LEFT_CLICK = 0,
    LEFT_DOUBLE_CLICK = 1,
    RIGHT_CLICK = 2,
    RIGHT_DOUBLE_CLICK = 3,
};

class EventMouse : public Event {
public:
    EventMouse();

    MouseActionList getMouseAction() const;
    void setMouseAction(MouseActionList newMouseAction);
    int getMouseX() const;
    void setMouseX(int newMouseX);
    int getMouseY() const;
    void setMouseY(int newMouseY);

private:
    MouseActionList mouseAction;
    // Kept as given, with no range check, negative values included.
    int mouseX;
    int mouseY;
};

#endif
