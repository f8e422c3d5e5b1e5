// A key read from the terminal.
#include "EventKeyboard.h"

EventKeyboard::EventKeyboard() : key(0) {}

int EventKeyboard::getKey() const { return key; }

void EventKeyboard::setKey(int newKey) { key = newKey; }
