// What registering an interest and removing it again costs in a registry
// whose 100 slots are all in use, at the last slot (the longest lookup) and
// at the first (whose removal would shift the 99 others, were it emptied).
#include <string>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Manager.h"
#include "Object.h"
#include "WorldManager.h"

namespace {

// Fills the world manager's registry: one object holding a name in each slot,
// so that no slot empties while the benchmark comes and goes.
class SlotHolder : public Object {
public:
    SlotHolder() {
        for (int i = 0; i < EVENT_SLOT_CAPACITY; i++)
            registerInterest("slot" + std::to_string(i));
    }
};

void fillSlots() {
    static SlotHolder *holder = new SlotHolder;
    (void)holder;
}

void RegisterAndRemove(benchmark::State &state, const std::string &name) {
    BenchLogDir logDir;
    fillSlots();
    Object *comer = new Object;
    for (auto _ : state) {
        comer->registerInterest(name);
        comer->unregisterInterest(name);
    }
    state.counters["slots"] = WorldManager::getInstance().getEventCount();
    state.SetItemsProcessed(state.iterations());
    WorldManager::getInstance().markForDelete(comer);
    WorldManager::getInstance().update();
}

void LastSlot(benchmark::State &state) { RegisterAndRemove(state, "slot99"); }
void FirstSlot(benchmark::State &state) { RegisterAndRemove(state, "slot0"); }

// The manager's own registration, without the object's record of its names.
void ManagerRegisterAndRemove(benchmark::State &state) {
    BenchLogDir logDir;
    fillSlots();
    Object *comer = new Object;
    WorldManager &world = WorldManager::getInstance();
    const std::string name = "slot99";
    for (auto _ : state) {
        world.registerInterest(comer, name);
        world.unregisterInterest(comer, name);
    }
    state.SetItemsProcessed(state.iterations());
    world.markForDelete(comer);
    world.update();
}

} // namespace

BENCHMARK(LastSlot);
BENCHMARK(FirstSlot);
BENCHMARK(ManagerRegisterAndRemove);

BENCHMARK_MAIN();
