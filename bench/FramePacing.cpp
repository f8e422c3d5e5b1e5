// Runs a few seconds of frames through the real main loop and reports the
// frame rate and the spread of frame lengths that its pacing gives.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "Event.h"
#include "GameManager.h"
#include "Object.h"
#include "WorldManager.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kFrames = 150;
const int kBottomRow = 23;

// A one-cell object falling like a wall and leaving below the bottom row.
class Faller : public Object {
public:
    explicit Faller(int column) {
        setPosition(Position(column, 0));
        setYVelocity(0.5f);
        registerInterest(OUT_EVENT);
    }
    int eventHandler(Event *event) override {
        if (event->getType() == OUT_EVENT && getPosition().getY() > kBottomRow)
            WorldManager::getInstance().markForDelete(this);
        return 1;
    }
};

// Notes when each step arrives, drops a faller every frame, and ends the
// game once enough frames have passed.
class FrameTimer : public Object {
public:
    FrameTimer() { registerInterest(STEP_EVENT); }
    int eventHandler(Event *event) override {
        if (event->getType() != STEP_EVENT)
            return 0;
        stamps.push_back(Clock::now());
        new Faller(static_cast<int>(stamps.size() % 80));
        if (static_cast<int>(stamps.size()) == kFrames + 1)
            GameManager::getInstance().setGameOver();
        return 1;
    }
    std::vector<Clock::time_point> stamps;
};

void FramePacing(benchmark::State &state) {
    std::vector<double> lengths;
    for (auto _ : state) {
        FrameTimer timer;
        GameManager::getInstance().run(getFrameTime());
        for (size_t i = 1; i < timer.stamps.size(); i++)
            lengths.push_back(std::chrono::duration<double, std::milli>(timer.stamps[i] - timer.stamps[i - 1]).count());
    }
    if (lengths.empty())
        return;
    double total = 0;
    for (double length : lengths)
        total += length;
    const double mean = total / static_cast<double>(lengths.size());
    double square = 0;
    for (double length : lengths)
        square += (length - mean) * (length - mean);
    state.counters["fps"] = 1000.0 * static_cast<double>(lengths.size()) / total;
    state.counters["frame_ms_mean"] = mean;
    state.counters["frame_ms_min"] = *std::min_element(lengths.begin(), lengths.end());
    state.counters["frame_ms_max"] = *std::max_element(lengths.begin(), lengths.end());
    state.counters["frame_ms_stddev"] = std::sqrt(square / static_cast<double>(lengths.size()));
    state.counters["objects_at_end"] = WorldManager::getInstance().getObjectCount();
}

} // namespace

// Once over, the game manager stays over: the loop can run only once per process.
BENCHMARK(FramePacing)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
