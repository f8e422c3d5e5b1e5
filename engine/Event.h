// The base of every event: a name that the sender sets just before delivery.
#ifndef QUILLMERE_EVENT_H
#define QUILLMERE_EVENT_H

#include <string>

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
