// The base of every event: a name that the sender sets just before delivery.
#ifndef QUILLMERE_EVENT_H
#define QUILLMERE_EVENT_H

#include <string>

// The names the engine sends. Built once, so that a handler comparing with
// one tests the length first, where a literal would cost a strlen per event.
extern const std::string STEP_EVENT;
extern const std::string OUT_EVENT;
extern const std::string COLLISION_EVENT;
extern const std::string KEYBOARD_EVENT;
extern const std::string MOUSE_EVENT;

class Event {
public:
    Event();
    virtual ~Event();

    void setType(std::string newType);
    const std::string &getType() const;

private:
    std::string type;
};

#endif
