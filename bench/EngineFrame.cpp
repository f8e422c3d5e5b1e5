// What one whole frame of the engine costs (update with deletion, movement
// and "__out__", drawing into the real ncurses window, the swap, the input
// read and the step delivery) in a world like play, and how that grows with
// the number of enemies. Under callgrind --collect-atstart=no only the timed
// loop is counted.
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include "BenchSupport.h"
#include "BenchWorld.h"
#include "Event.h"
#include "EventStep.h"
#include "GameManager.h"
#include "WorldManager.h"

namespace {

BenchTerminal *terminal = nullptr;

long long logBytes() {
    std::error_code ignored;
    const auto size = std::filesystem::file_size("quillmere.log", ignored);
    return ignored ? 0 : static_cast<long long>(size);
}

void EngineFrame(benchmark::State &state) {
    const int objects = static_cast<int>(state.range(0));
    GameManager &game = GameManager::getInstance();
    BenchWorld *world = new BenchWorld(benchPlayer(), objects);
    EventStep step;
    step.setType(STEP_EVENT);
    // Into the steady state: every kind has stepped, leapt and been replaced.
    for (int i = 0; i < 120; i++)
        game.runFrame(step);

    const long long bytesBefore = terminal->bytesReceived();
    const long long logBefore = logBytes();
    CALLGRIND_TOGGLE_COLLECT;
    for (auto _ : state)
        game.runFrame(step);
    CALLGRIND_TOGGLE_COLLECT;
    // Let the drain catch up with the last frames before counting.
    usleep(20000);

    const double frames = static_cast<double>(state.iterations());
    state.counters["objects"] = WorldManager::getInstance().getObjectCount();
    state.counters["per_object"] =
        benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["tty_B/frame"] = static_cast<double>(terminal->bytesReceived() - bytesBefore) / frames;
    state.counters["log_B/frame"] = static_cast<double>(logBytes() - logBefore) / frames;
    state.counters["enemies"] = world->enemyCount();
    state.counters["player_alive"] = world->playerAlive() ? 1 : 0;

    // Also removes the world itself.
    world->clear();
}

} // namespace

// QUILLMERE_BENCH_FRAMES fixes the number of timed frames, so that an
// instruction count under callgrind divides into a count per frame.
void registerEngineFrame() {
    benchmark::internal::Benchmark *frame = benchmark::RegisterBenchmark("EngineFrame", EngineFrame);
    frame->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
    const char *frames = getenv("QUILLMERE_BENCH_FRAMES");
    if (frames != nullptr && atoi(frames) > 0)
        frame->Iterations(atoi(frames));
}

// The screen and the log are opened once for the whole run, as in play.
int main(int argc, char **argv) {
    return runScreenBenchmarks(argc, argv, [](BenchTerminal &screen) {
        terminal = &screen;
        registerEngineFrame();
    });
}
