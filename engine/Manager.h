// The base of every manager singleton: start state and an interest registry
// that maps event names to the objects that want them.
#ifndef QUILLMERE_MANAGER_H
#define QUILLMERE_MANAGER_H

#include <string>

#include "ObjectList.h"

class Event;
class Object;

const int EVENT_SLOT_CAPACITY = 100;

class Manager {
public:
    Manager();

    virtual bool isValid(std::string eventName);
    virtual int startUp();
    virtual void shutDown();

    bool isStarted();
    int registerInterest(Object *object, std::string eventName);
    int unregisterInterest(Object *object, std::string eventName);
    void onEvent(Event *event);

    int getEventCount() const;
    std::string getEventName(int slot) const;
    const ObjectList *getEventList(int slot) const;

protected:
    // Managers live in static storage and are never deleted through a base pointer.
    ~Manager() = default;

private:
    int findSlot(const std::string &eventName) const;
    void removeSlot(int slot);

    int eventCount;
    std::string eventNames[EVENT_SLOT_CAPACITY];
    ObjectList eventLists[EVENT_SLOT_CAPACITY];
    bool started;
};

#endif
