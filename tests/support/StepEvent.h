// A step event already named as the game manager names it at delivery, for a
// test that hands one to an object or a registry itself, and one step
// delivered as a frame delivers it.
#ifndef QUILLMERE_STEPEVENT_H
#define QUILLMERE_STEPEVENT_H

#include "Event.h"
#include "EventStep.h"
#include "GameManager.h"

class StepEvent : public EventStep {
public:
    StepEvent() { setType(STEP_EVENT); }
};

// To everything registered with the game manager.
inline void deliverStep() {
    StepEvent step;
    GameManager::getInstance().onEvent(&step);
}

#endif
