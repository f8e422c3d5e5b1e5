// A minute of real play, frame for frame the same on every run: the game from
// its title with a fixed seed and the whole-program script's player (leaps
// left and right every half second). Reports what the terminal is sent a
// second of play and what a frame costs, so that a change to the drawing can
// be compared byte for byte, which the randomly seeded program cannot be.
#include <chrono>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <curses.h>
#include <unistd.h>

#include "BenchSupport.h"
#include "EventStep.h"
#include "GameManager.h"
#include "GameStart.h"

namespace {

const int kFramesPerSecond = 30;
const int kFrames = 60 * kFramesPerSecond;
const int kFramesPerLeap = kFramesPerSecond / 2;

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

// Plays one game, until game over or for kFrames frames.
GameResult playGame(int seed) {
    GameManager &game = GameManager::getInstance();
    EventStep step;
    step.setType("__step__");
    srandom(static_cast<unsigned>(seed));
    // The title shows a best score if one is kept; none, so that every
    // machine draws the same bytes.
    setenv("XDG_STATE_HOME", "/nonexistent/quillmere-bench", 1);
    new GameStart;
    game.runFrame(step);
    ungetch('p');
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (frames < kFrames && !game.getGameOver()) {
        if (frames % kFramesPerLeap == kFramesPerLeap - 1)
            ungetch((frames / kFramesPerLeap) % 2 == 0 ? KEY_RIGHT : KEY_LEFT);
        game.runFrame(step);
        frames++;
    }
    return {frames, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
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
    state.counters["tty_B/s"] = static_cast<double>(bytes) * kFramesPerSecond / result.frames;
    state.counters["us/frame"] = result.seconds * 1e6 / result.frames;
}

} // namespace

BENCHMARK(ScriptedGame)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// QUILLMERE_BENCH_SIZE and QUILLMERE_BENCH_TERM pick another terminal, as
// for the frame benchmark.
int main(int argc, char **argv) {
    return runScreenBenchmarks(argc, argv, [](BenchTerminal &screen) { terminal = &screen; });
}
