// The per-frame step event that the game manager delivers as STEP_EVENT.
#ifndef QUILLMERE_EVENTSTEP_H
#define QUILLMERE_EVENTSTEP_H

#include "Event.h"

class EventStep : public Event {
public:
    EventStep();
};

#endif
