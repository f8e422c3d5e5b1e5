// The base of every manager singleton: start state and an interest registry
// that maps event names to the objects that want them.
#ifndef QUILLMERE_MANAGER_H
#define QUILLMERE_MANAGER_H

#include <string>

#include "ObjectList.h"
#include "RegistryLists.h"

class Event;
class Object;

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

    // Back to the state at start-up: not started, no event names.
    void resetRegistry();

private:
    int findSlot(const std::string &eventName) const;
    void removeSlot(int slot);
    ObjectList &eventList(int slot) { return eventLists.at(slot); }
    const ObjectList &eventList(int slot) const { return eventLists.at(slot); }

    int eventCount;
    std::string eventNames[EVENT_SLOT_CAPACITY];
    RegistryLists eventLists;
    // Counts removed slots, so that a delivery need only look for its list
    // again after a handler has removed one.
    int slotRemovals;
    bool started;
};

#endif
