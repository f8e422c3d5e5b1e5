// What both fuzz targets need around the engine: a pseudo-terminal for the
// screen, a working directory of their own for the log, and a reader of
// the input's bytes.
#ifndef QUILLMERE_FUZZSUPPORT_H
#define QUILLMERE_FUZZSUPPORT_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <curses.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

// The terminal's output is read and dropped in the background, so that a
// refresh never blocks on a full buffer.
class FuzzTerminal {
public:
    FuzzTerminal() : out(nullptr), in(nullptr), master(-1), slave(-1), running(true) {
        winsize size = {};
        size.ws_col = 80;
        size.ws_row = 24;
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
            abort();
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        out = fdopen(dup(slave), "w");
        in = fdopen(dup(slave), "r");
        drainer = std::thread([this] { drain(); });
        drainer.detach();
    }

    void resize(int columns, int rows) {
        winsize size = {};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ioctl(master, TIOCSWINSZ, &size);
        // Between inputs there is no screen; the next one reads the size.
        if (stdscr != nullptr)
            resizeterm(rows, columns);
    }

    FILE *out;
    FILE *in;

private:
    void drain() {
        char chunk[8192];
        while (running)
            if (read(master, chunk, sizeof chunk) <= 0)
                usleep(500);
    }

    int master;
    int slave;
    std::atomic<bool> running;
    std::thread drainer;
};

// The log is opened in a directory of its own; the fuzzer's own paths may be
// relative, so the working directory is changed only while it opens.
class FuzzWorkDir {
public:
    // Made once per process and removed at its exit, log and all.
    static void make() {
        if (getcwd(home(), kPathMax) == nullptr || mkdtemp(path()) == nullptr)
            abort();
        atexit(remove);
    }

    static char *path() {
        static char dir[] = "/tmp/quillmere-fuzz-XXXXXX";
        return dir;
    }

    template <typename Start> static int run(Start start) {
        if (chdir(path()) != 0)
            abort();
        const int status = start();
        if (chdir(home()) != 0)
            abort();
        return status;
    }

private:
    static const int kPathMax = 4096;

    static char *home() {
        static char dir[kPathMax];
        return dir;
    }

    static void remove() {
        for (const char *name : {"/quillmere.log", "/quillmere.log.1"})
            unlink((std::string(path()) + name).c_str());
        rmdir(path());
    }
};

// The input read byte by byte; past its end every byte reads as 0.
struct Reader {
    const uint8_t *data;
    size_t size;
    size_t at;
    bool done() const { return at >= size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

#endif
