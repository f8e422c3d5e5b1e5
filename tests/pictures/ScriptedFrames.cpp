// Plays a scripted game on a pseudo-terminal and copies every byte the
// terminal is sent after the start-up to a file, with a marker after each frame, for scripts/picture-check to render
// and compare: the frames as cell changes, or as ncurses' own refresh.
// Along the way it pauses, repaints as after a stop, and resizes, then
// shuts the screen down as the game does.
//
// Usage: scripted_frames SEED COLUMNSxROWS changes|ncurses OUTPUT
// (TERM and NO_COLOR as the environment gives them; run it in a directory
// of its own, where the log is written.)
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <curses.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "GameManager.h"
#include "GraphicsManager.h"
#include "ScriptedPlay.h"
#include "SignalWatcher.h"

namespace {

const char kMarker[] = "\033_quillmere ";
const size_t kMarkerLength = sizeof kMarker - 1;

int master = -1;
int terminal = -1;
std::atomic<int> marksWritten(0);
std::atomic<int> marksDrained(0);
std::atomic<bool> draining(true);

// The terminal's other end, copied to the file as it comes. A frame waits
// until the one before has been read whole, so that the line never holds a
// frame back: both ways of sending then show every frame.
void drain(int file) {
    std::string tail;
    char chunk[65536];
    while (draining || marksDrained < marksWritten) {
        const ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0) {
            usleep(200);
            continue;
        }
        if (write(file, chunk, static_cast<size_t>(got)) != got)
            _exit(7);
        tail.append(chunk, static_cast<size_t>(got));
        for (size_t at = tail.find(kMarker); at != std::string::npos; at = tail.find(kMarker, at + 1))
            marksDrained++;
        tail.erase(0, tail.size() > kMarkerLength ? tail.size() - kMarkerLength + 1 : 0);
    }
}

// With the terminal's size, which the next frame is drawn at.
bool mark(const char *what) {
    winsize size = {};
    ioctl(master, TIOCGWINSZ, &size);
    char marker[96];
    const int length = snprintf(marker, sizeof marker, "%s%s %dx%d\033\\", kMarker, what, size.ws_col, size.ws_row);
    const bool wrote = write(terminal, marker, static_cast<size_t>(length)) == length;
    marksWritten++;
    while (marksDrained < marksWritten)
        usleep(100);
    return wrote;
}

// A window resized as a terminal emulator would: ncurses takes it in at the
// frame's next read of a key.
void resize(int columns, int rows) {
    winsize size = {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master, TIOCSWINSZ, &size);
    raise(SIGWINCH);
}

// What a stop and a continue do to the screen, without stopping.
void stopAndContinue() {
    GraphicsManager::getInstance().blankForLeaving();
    endwin();
    raise(SIGCONT);
    SignalWatcher::serviceStop();
}

// The frames at which something happens besides play, counted from the
// first frame after the title.
void happen(int frame, int columns, int rows) {
    if (frame == 400 || frame == 460)
        ungetch('p');
    if (frame == 520)
        stopAndContinue();
    if (frame == 600)
        resize(columns - 10, rows - 4);
    if (frame == 640)
        resize(columns, rows);
}

} // namespace

int main(int argc, char **argv) {
    int columns = 0;
    int rows = 0;
    if (argc != 5 || sscanf(argv[2], "%dx%d", &columns, &rows) != 2 ||
        (strcmp(argv[3], "changes") != 0 && strcmp(argv[3], "ncurses") != 0)) {
        fprintf(stderr, "usage: %s SEED COLUMNSxROWS changes|ncurses OUTPUT\n", argv[0]);
        return 2;
    }
    winsize size = {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        return 3;
    unsetenv("LINES");
    unsetenv("COLUMNS");
    SignalWatcher::install();
    FILE *out = fdopen(dup(slave), "w");
    GraphicsManager &graphics = GraphicsManager::getInstance();
    graphics.setTerminal(out, fdopen(dup(slave), "r"));
    graphics.setCellChangesWanted(strcmp(argv[3], "changes") == 0);
    GameManager &game = GameManager::getInstance();
    if (game.startUp() != 0)
        return 4;
    // From here on the file takes what the terminal is sent.
    const int file = open(argv[4], O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0)
        return 5;
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    char startUp[65536];
    while (read(master, startUp, sizeof startUp) > 0) {
    }
    terminal = fileno(out);
    std::thread drainer(drain, file);
    fprintf(stderr, "%s: %s\n", argv[3],
            graphics.whyNcursesRefresh() == nullptr ? "cell changes" : graphics.whyNcursesRefresh());
    ScriptedPlay play(atoi(argv[1]));
    int frame = 0;
    do {
        happen(frame++, columns, rows);
        if (!mark("frame"))
            return 6;
    } while (play.playFrame());
    graphics.shutDown();
    const bool ended = mark("end");
    draining = false;
    drainer.join();
    return ended ? 0 : 6;
}
