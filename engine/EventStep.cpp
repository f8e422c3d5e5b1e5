// The per-frame step event.
#include "EventStep.h"

EventStep::EventStep() {}
