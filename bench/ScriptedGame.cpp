// A minute of real play, frame for frame the same on every run: the game from
// its title with a fixed seed and the whole-program script's player (leaps
// left and right every half second). Reports what the terminal is sent a
// second of play and what a frame costs, so that a change to the drawing can
// be compared byte for byte, which the randomly seeded program cannot be.
#include <chrono>

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include "BenchSupport.h"
#include "GameManager.h"
#include "ScriptedPlay.h"

namespace {

BenchTerminal *terminal = nullptr;

struct GameResult {
    int frames;
    double seconds;
};

// Every game starts from the engine's reset and its own start-up, as the
// game does, on the terminal this process drains and counts. The start-up's
// bytes are drained before the count begins.
bool startGame() {
    GameManager &game = GameManager::getInstance();
    game.resetAll();
    terminal->attach();
    if (game.startUp() != 0)
        return false;
    usleep(50000);
    return true;
}

// Plays one game, until game over or for a minute. Under callgrind
// --collect-atstart=no only the frames after the title are counted.
GameResult playGame(int seed) {
    ScriptedPlay play(seed);
    const auto start = std::chrono::steady_clock::now();
    CALLGRIND_TOGGLE_COLLECT;
    while (play.playFrame()) {
    }
    CALLGRIND_TOGGLE_COLLECT;
    return {play.framesPlayed(), std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

void ScriptedGame(benchmark::State &state) {
    const int seed = static_cast<int>(state.range(0));
    GameResult result = {0, 0};
    long long bytes = 0;
    for (auto _ : state) {
        if (!startGame()) {
            state.SkipWithError("the game did not start");
            return;
        }
        const long long before = terminal->bytesReceived();
        result = playGame(seed);
        if (result.frames == 0) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime(result.seconds);
        // Let the drain catch up with the last frames before counting.
        usleep(50000);
        bytes = terminal->bytesReceived() - before;
    }
    state.counters["frames"] = result.frames;
    state.counters["tty_B/s"] = static_cast<double>(bytes) * ScriptedPlay::kFramesPerSecond / result.frames;
    state.counters["us/frame"] = result.seconds * 1e6 / result.frames;
}

} // namespace

BENCHMARK(ScriptedGame)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// QUILLMERE_BENCH_SIZE and QUILLMERE_BENCH_TERM pick another terminal, as
// for the frame benchmark.
int main(int argc, char **argv) {
    return runScreenBenchmarks(argc, argv, [](BenchTerminal &screen) { terminal = &screen; });
}
