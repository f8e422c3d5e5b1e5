// libFuzzer target: an arbitrary byte stream played into the running game as
// keys, mouse reports and terminal resizes over many frames, on a screen of
// fuzzed size. Each input starts the managers afresh after the engine's own
// reset (log, screen, world), so coverage feedback stays in this one process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <curses.h>

#include "EventStep.h"
#include "FuzzSupport.h"
#include "GameManager.h"
#include "GameStart.h"
#include "GraphicsManager.h"

namespace {

// A game left alone ends within about 750 frames; big screens get fewer, as
// their frames cost more and add little.
const int kMaxFrames = 1200;
const long kMaxCellFrames = 12000000;
const int kMaxColumns = 400;
const int kMaxRows = 150;

// Keys the byte stream cannot spell as single bytes.
const int kSpecialKeys[] = {
    KEY_UP,   KEY_DOWN, KEY_LEFT,  KEY_RIGHT, KEY_MOUSE, KEY_RESIZE,    KEY_F(1), KEY_F(12),
    KEY_HOME, KEY_END,  KEY_NPAGE, KEY_PPAGE, KEY_ENTER, KEY_BACKSPACE, KEY_DC,   KEY_IC,
};

// One bit of the report byte each; clicks, presses, wheel and motion mixed.
const mmask_t kMouseBits[] = {
    BUTTON1_CLICKED, BUTTON3_CLICKED,  BUTTON1_DOUBLE_CLICKED, BUTTON3_DOUBLE_CLICKED,
    BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON4_PRESSED,        REPORT_MOUSE_POSITION,
};

FuzzTerminal *terminal = nullptr;

// Two bytes for the width, so that every width from 1 to 400 can be spelt.
int readColumns(Reader &in) {
    const int low = in.next();
    return 1 + (low | (in.next() & 1) << 8) % kMaxColumns;
}

int readRows(Reader &in) { return 1 + in.next() % kMaxRows; }

void startProcess() {
    FuzzWorkDir::make();
    setenv("TERM", "xterm-256color", 1);
    // The title reads the best score; none, so that every input plays alike.
    setenv("XDG_STATE_HOME", FuzzWorkDir::path(), 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    terminal = new FuzzTerminal;
}

// Whatever the last input left is undone by the reset; the screen then opens
// at the input's size, as the game's own start-up opens it.
void startInput(int columns, int rows, unsigned seed) {
    GameManager &game = GameManager::getInstance();
    game.resetAll();
    terminal->resize(columns, rows);
    GraphicsManager::getInstance().setTerminal(terminal->out, terminal->in);
    if (FuzzWorkDir::run([&game] { return game.startUp(); }) != 0)
        abort();
    flushinp();
    srandom(seed);
    new GameStart;
}

void pushKeys(Reader &in, int count) {
    int keys[16];
    int n = 0;
    while (n < count && !in.done())
        keys[n++] = in.next();
    // ungetch pushes in front of what is queued, so the last goes first.
    while (n > 0)
        ungetch(keys[--n]);
}

void pushMouse(Reader &in) {
    MEVENT report = {};
    report.x = in.next() - 16;
    report.y = in.next() - 16;
    const uint8_t bits = in.next();
    for (int bit = 0; bit < 8; bit++)
        if (bits & (1 << bit))
            report.bstate |= kMouseBits[bit];
    ungetmouse(&report);
}

// The op byte decides what happens before the next frames; most ops queue
// one input and run one frame, so the stream reads as keys over time.
int applyOp(Reader &in) {
    const uint8_t op = in.next();
    if (op < 0x80) {
        ungetch(op);
        return 1;
    }
    if (op < 0x90) {
        ungetch(kSpecialKeys[op & 0x0f]);
        return 1;
    }
    if (op < 0xa0) {
        pushMouse(in);
        return 1;
    }
    if (op < 0xb0) {
        const int columns = readColumns(in);
        terminal->resize(columns, readRows(in));
        return 1;
    }
    if (op < 0xc0) {
        pushKeys(in, (op & 0x0f) + 1);
        return 1;
    }
    return (op - 0xbf) * 8;
}

bool gameEnded() { return GameManager::getInstance().getGameOver(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (terminal == nullptr)
        startProcess();
    Reader in = {data, size, 0};
    const int columns = readColumns(in);
    const int rows = readRows(in);
    const unsigned seed = in.next();
    startInput(columns, rows, seed);
    GraphicsManager &graphics = GraphicsManager::getInstance();
    EventStep step;
    step.setType(STEP_EVENT);
    const long cellLimit = kMaxCellFrames / (static_cast<long>(columns) * rows);
    const int frameLimit = cellLimit < kMaxFrames ? static_cast<int>(cellLimit) : kMaxFrames;
    int frames = 0;
    while (!in.done() && frames < frameLimit && !gameEnded()) {
        for (int n = applyOp(in); n > 0 && frames < frameLimit && !gameEnded(); n--, frames++)
            GameManager::getInstance().runFrame(step);
        // The layout is fixed at start-up; a resized terminal only clips it.
        if (graphics.getHorizontal() != columns || graphics.getVertical() != rows) {
            fprintf(stderr, "the screen size changed from %dx%d to %dx%d\n", columns, rows, graphics.getHorizontal(),
                    graphics.getVertical());
            abort();
        }
    }
    // For writing seeds: how far an input got.
    if (getenv("QUILLMERE_FUZZ_TRACE") != nullptr)
        fprintf(stderr, "%dx%d: %d frames, %s\n", columns, rows, frames, gameEnded() ? "game ended" : "still running");
    return 0;
}
