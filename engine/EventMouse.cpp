// A mouse click read from the terminal.
#include "EventMouse.h"

// A fresh event already reads as a left click at 0, 0, so a reader cannot tell values never set
// from a real click there.
EventMouse::EventMouse() : mouseAction(LEFT_CLICK), mouseX(0), mouseY(0) {}

MouseActionList EventMouse::getMouseAction() const { return mouseAction; }

void EventMouse::setMouseAction(MouseActionList newMouseAction) { mouseAction = newMouseAction; }

int EventMouse::getMouseX() const { return mouseX; }

void EventMouse::setMouseX(int newMouseX) { mouseX = newMouseX; }

int EventMouse::getMouseY() const { return mouseY; }

void EventMouse::setMouseY(int newMouseY) { mouseY = newMouseY; }
