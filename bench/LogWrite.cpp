// How many records a second the log takes into a real file, opened as in
// play (no flush after each record), for the engine's most common record.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Event.h"
#include "LogManager.h"

namespace {

void WriteLog(benchmark::State &state) {
    BenchLogDir logDir;
    LogManager &log = LogManager::getInstance();
    int frame = 0;
    for (auto _ : state)
        log.writeLog("update member %d", frame++);
    state.SetItemsProcessed(state.iterations());
}

// A record with a string argument, as the registry writes one per registration.
void WriteLogWithName(benchmark::State &state) {
    BenchLogDir logDir;
    LogManager &log = LogManager::getInstance();
    int count = 0;
    for (auto _ : state)
        log.writeLog("event#%d, event_name is %s, obj#%d, ", 1, STEP_EVENT.c_str(), count++);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(WriteLog);
BENCHMARK(WriteLogWithName);

BENCHMARK_MAIN();
