// The base of every event.
#include "Event.h"

Event::Event() : type("__undefined__") {}

Event::~Event() {}

void Event::setType(std::string newType) { type = newType; }

const std::string &Event::getType() const { return type; }
