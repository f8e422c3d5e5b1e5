// The base of every event.
#include "Event.h"

// An event starts out as "__undefined__", which equals none of these names, so handlers can
// recognise it only after setType has run.
const std::string STEP_EVENT = "__step__";
const std::string OUT_EVENT = "__out__";
const std::string COLLISION_EVENT = "__collision__";
const std::string KEYBOARD_EVENT = "__keyboard__";
const std::string MOUSE_EVENT = "__mouse__";

Event::Event() : type("__undefined__") {}

Event::~Event() {}

void Event::setType(std::string newType) { type = newType; }

const std::string &Event::getType() const { return type; }
