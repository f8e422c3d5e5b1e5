// The manager base and its interest registry.
#include "Manager.h"

#include "Event.h"
#include "LogManager.h"
#include "Object.h"
#include "ObjectListIterator.h"

Manager::Manager() : eventCount(0), eventLists(), slotRemovals(0), started(false) {}

bool Manager::isValid(std::string) { return false; }

int Manager::startUp() {
    started = true;
    isStarted();
    return 0;
}

void Manager::shutDown() { started = false; }

void Manager::resetRegistry() {
    for (int i = 0; i < eventCount; i++) {
        eventNames[i].clear();
        eventList(i).clear();
    }
    eventCount = 0;
    slotRemovals = 0;
    started = false;
}

bool Manager::isStarted() {
    if (started) {
        LogManager::getInstance().writeLog("Manager Starts");
        return true;
    }
    LogManager::getInstance().writeLog("Error Startup manager");
    return false;
}

int Manager::findSlot(const std::string &eventName) const {
    for (int i = 0; i < eventCount; i++)
        if (eventNames[i] == eventName)
            return i;
    return -1;
}

int Manager::registerInterest(Object *object, std::string eventName) {
    if (!isValid(eventName))
        return -1;
    LogManager &log = LogManager::getInstance();
    const int slot = findSlot(eventName);
    // A refusal answers -1: the object must not note an interest it lacks.
    if (slot >= 0) {
        const int stored = eventList(slot).insert(object);
        log.writeLog("event#%d, event_name is %s, obj#%d, ", slot, eventName.c_str(), eventList(slot).getCount());
        return stored == 0 ? 0 : -1;
    }
    if (eventCount == EVENT_SLOT_CAPACITY) {
        log.writeLog("Event(%s) list is full", eventName.c_str());
        return -1;
    }
    ObjectList *list = eventLists.use(eventCount);
    if (list == nullptr) {
        log.writeLog("Event(%s) list has no room", eventName.c_str());
        return -1;
    }
    eventNames[eventCount] = eventName;
    list->clear();
    list->insert(object);
    log.writeLog("INSERT:event#%d, event_name is %s, obj#%d, ", eventCount, eventName.c_str(),
                 eventList(eventCount).getCount());
    eventCount++;
    return eventCount;
}

void Manager::removeSlot(int slot) {
    for (int i = slot; i < eventCount - 1; i++) {
        eventNames[i] = eventNames[i + 1];
        eventList(i) = eventList(i + 1);
    }
    eventCount--;
    slotRemovals++;
    eventNames[eventCount].clear();
    eventList(eventCount).clear();
}

int Manager::unregisterInterest(Object *object, std::string eventName) {
    if (!isValid(eventName))
        return -1;
    LogManager &log = LogManager::getInstance();
    const int slot = findSlot(eventName);
    if (slot < 0) {
        log.writeLog("Error: no such event name:%s,", eventName.c_str());
        return -1;
    }
    eventList(slot).remove(object);
    log.writeLog("REMOVED:event#%d, event_name is %s, obj#%d, ", slot, eventName.c_str(), eventList(slot).getCount());
    if (eventList(slot).getCount() == 0) {
        removeSlot(slot);
        log.writeLog("Event(%s) list is empty!", eventName.c_str());
    }
    return 0;
}

// A cursor at an entry of a list, as a walk that came this far holds it.
static ObjectListIterator resumedAt(const ObjectList *list, int cursor) {
    ObjectListIterator it(list);
    for (int i = 0; i < cursor; i++)
        it.next();
    return it;
}

// A handler that removes an earlier slot moves the walked list down a slot,
// so the walk finds it again by name and goes on from the same place; only
// when the name's own slot is gone does it end.
void Manager::onEvent(Event *event) {
    // A handler may set the event's type; the walk is for the name it had.
    const std::string name = event->getType();
    int slot = findSlot(name);
    if (slot < 0)
        return;
    int removalsSeen = slotRemovals;
    int cursor = 0;
    for (ObjectListIterator it(&eventList(slot)); !it.isDone(); it.next(), cursor++) {
        it.currentObject()->eventHandler(event);
        if (slotRemovals == removalsSeen)
            continue;
        removalsSeen = slotRemovals;
        slot = findSlot(name);
        if (slot < 0)
            return;
        it = resumedAt(&eventList(slot), cursor);
    }
}

int Manager::getEventCount() const { return eventCount; }

std::string Manager::getEventName(int slot) const {
    if (slot < 0 || slot >= eventCount)
        return "";
    return eventNames[slot];
}

const ObjectList *Manager::getEventList(int slot) const {
    if (slot < 0 || slot >= eventCount)
        return nullptr;
    return &eventList(slot);
}
