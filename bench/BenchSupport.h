// What the benchmarks share: a pseudo-terminal for the real ncurses screen,
// drained and counted in the background, and a throw-away working directory
// for the log.
#ifndef QUILLMERE_BENCHSUPPORT_H
#define QUILLMERE_BENCHSUPPORT_H

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogManager.h"

// The drain keeps a refresh from ever blocking on a full terminal buffer, and
// its count is what the terminal would have been sent.
class BenchTerminal {
public:
    BenchTerminal(int columns, int rows)
        : master(-1), slave(-1), output(nullptr), input(nullptr), running(true), received(0) {
        winsize size = {};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        openpty(&master, &slave, nullptr, nullptr, &size);
        // As under tmux, where the whole-program figures are taken;
        // QUILLMERE_BENCH_TERM picks another terminal type.
        const char *term = getenv("QUILLMERE_BENCH_TERM");
        setenv("TERM", term != nullptr ? term : "screen-256color", 1);
        unsetenv("LINES");
        unsetenv("COLUMNS");
        output = fdopen(dup(slave), "w");
        input = fdopen(dup(slave), "r");
        attach();
        drainer = std::thread([this] { drain(); });
    }
    ~BenchTerminal() {
        running = false;
        drainer.join();
    }
    BenchTerminal(const BenchTerminal &) = delete;
    BenchTerminal &operator=(const BenchTerminal &) = delete;

    // Hands the terminal to the graphics manager again, as after its reset.
    void attach() { GraphicsManager::getInstance().setTerminal(output, input); }
    bool startScreen() {
        return GraphicsManager::getInstance().startUp() == 0 && InputManager::getInstance().startUp() == 0;
    }
    long long bytesReceived() const { return received; }

private:
    void drain() {
        char chunk[65536];
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        while (running) {
            const ssize_t got = read(master, chunk, sizeof chunk);
            if (got > 0)
                received += got;
            else
                usleep(200);
        }
    }

    int master;
    int slave;
    FILE *output;
    FILE *input;
    std::atomic<bool> running;
    std::atomic<long long> received;
    std::thread drainer;
};

// The log opens as in play (no flush after each record), in a directory that
// is removed again at the end.
class BenchLogDir {
public:
    BenchLogDir() {
        char name[] = "/tmp/quillmere-bench-XXXXXX";
        dir = mkdtemp(name) != nullptr ? name : "";
        if (dir.empty() || chdir(dir.c_str()) != 0)
            dir.clear();
        LogManager::getInstance().startUp(false);
    }
    ~BenchLogDir() {
        LogManager::getInstance().shutDown();
        if (dir.rfind("/tmp/quillmere-bench-", 0) != 0 || chdir("/tmp") != 0)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    BenchLogDir(const BenchLogDir &) = delete;
    BenchLogDir &operator=(const BenchLogDir &) = delete;

    std::string path() const { return dir; }

private:
    std::string dir;
};

// main() of a benchmark on the real screen: the log opened as in play, the
// terminal 80x24 or QUILLMERE_BENCH_SIZE (say 200x60), then `prepare` with
// the terminal before the benchmarks run.
inline int runScreenBenchmarks(int argc, char **argv, void (*prepare)(BenchTerminal &)) {
    int columns = 80;
    int rows = 24;
    const char *size = getenv("QUILLMERE_BENCH_SIZE");
    if (size != nullptr && sscanf(size, "%dx%d", &columns, &rows) != 2)
        return 2;
    BenchLogDir logDir;
    BenchTerminal screen(columns, rows);
    if (!screen.startScreen())
        return 1;
    prepare(screen);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GraphicsManager::getInstance().shutDown();
    return 0;
}

#endif
