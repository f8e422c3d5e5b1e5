// The per-frame step event that the game manager delivers as "__step__".
#ifndef QUILLMERE_EVENTSTEP_H
#define QUILLMERE_EVENTSTEP_H

#include "Event.h"

class EventStep : public Event {
public:
    EventStep();
};

#endif
