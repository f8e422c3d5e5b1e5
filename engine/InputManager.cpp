// Keys and mouse clicks turned into events, one input per frame, from a
// backlog that drops the oldest input when keys come faster than frames.
#include "InputManager.h"

#include <curses.h>

#include "Event.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "SignalWatcher.h"
#include "StatusQuery.h"

InputManager::InputManager()
    : inputStarted(false), terminalGone(false), lineGone(false), backlog(), backlogCount(0), keptKeys(),
      keptCount(0), lineReader(), reports(INPUT_ESCAPE_DELAY_MS), clicks() {}

InputManager &InputManager::getInstance() {
    static InputManager instance;
    return instance;
}

bool InputManager::isValid(std::string eventName) {
    return eventName == KEYBOARD_EVENT || eventName == MOUSE_EVENT;
}

// Single and double clicks of the left and right buttons: what the game
// reads. The value the game has always asked for is 12300; keep it so.
constexpr mmask_t kClickMask = BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED;
static_assert(kClickMask == 12300, "the click mask the game asks for is 12300");

static void takeAllPending() { InputManager::getInstance().takePending(); }

int InputManager::startUp() {
    if (inputStarted)
        return 0;
    const int results[] = {
        keypad(stdscr, TRUE),
        cbreak(),
        nodelay(stdscr, TRUE),
        nonl(),
        noecho(),
        static_cast<int>(mousemask(kClickMask, nullptr)),
    };
    // The screen is up by now: its word would be lost behind it.
    for (int result : results)
        if (result < 0)
            return GraphicsManager::getInstance().abandonStart();
    // With keypad translation ncurses waits this long for the rest of an
    // escape sequence even in no-delay mode; the default is a whole second.
    set_escdelay(INPUT_ESCAPE_DELAY_MS);
    // ncurses reading a mouse report waits on the line for its end, and for
    // a second click: the reports come through as bytes, read here without
    // waiting. The terminal still sends them, as the mask asked.
    mouseinterval(0);
    keyok(KEY_MOUSE, FALSE);
    inputStarted = true;
    StatusQuery::getInstance().setAnswerReader(takeAllPending);
    return 0;
}

// What was queued, or half read, belongs to the screen that has gone.
void InputManager::shutDown() {
    StatusQuery::getInstance().setAnswerReader(nullptr);
    inputStarted = false;
    backlogCount = 0;
    lineReader.reset();
    reports.reset();
    clicks.reset();
}

void InputManager::reset() {
    shutDown();
    terminalGone = false;
    keptCount = 0;
    resetRegistry();
}

int InputManager::keepKey(int key) {
    for (int i = 0; i < keptCount; i++)
        if (keptKeys[i] == key)
            return 0;
    if (keptCount == KEPT_KEY_CAPACITY)
        return -1;
    keptKeys[keptCount++] = key;
    return 0;
}

struct ClickClass {
    mmask_t state;
    MouseActionList action;
    const char *record;
};

// Tested in this order; the first state set in the report wins.
static const ClickClass kClicks[] = {
    {BUTTON1_CLICKED, LEFT_CLICK, "Left clicked......"},
    {BUTTON3_CLICKED, RIGHT_CLICK, "Right clicked......"},
    {BUTTON1_DOUBLE_CLICKED, LEFT_DOUBLE_CLICK, "Left double clicked......"},
    {BUTTON3_DOUBLE_CLICKED, RIGHT_DOUBLE_CLICK, "Right double clicked......"},
};

// The answer is read in the frame after the one that asked, but only after
// that frame's swap: without a look first, every other frame would be held.
void InputManager::takePending() {
    if (inputStarted)
        readPending(true);
}

// Right after a frame has asked for the terminal's status, its answer may
// come in while ncurses looks at the line, and ncurses would read it a byte
// a call: its own queue waits for the look before the next frame's swap.
void InputManager::getInput() {
    const bool asked = StatusQuery::getInstance().getState() == StatusQuery::AWAITED;
    if (readPending(!asked) == 0 && lineGone)
        noteTerminalGone();
    if (backlogCount == 0)
        return;
    const PendingInput next = backlog[0];
    backlogCount--;
    for (int i = 0; i < backlogCount; i++)
        backlog[i] = backlog[i + 1];
    deliver(next);
}

// Everything pending, so that none of it waits in the terminal behind
// inputs that will be dropped. The count includes resizes and reports
// that are no click. The line is read in as few reads as it takes, where
// ncurses would poll and read for every byte; then ncurses' own queue (a
// key pushed back into it), which then finds the line empty.
int InputManager::readPending(bool queueToo) {
    const int64_t start = StatusQuery::nowMs();
    int reads = 0;
    readLine(start, reads);
    if (queueToo && lineReader.isEmpty())
        readQueue(start, reads);
    reports.expire(start);
    takeReports(start);
    MouseClicks::Click click;
    while (clicks.take(start, click))
        for (int i = 0; i < static_cast<int>(sizeof kClicks / sizeof kClicks[0]); i++)
            if ((click.state & kClicks[i].state) != 0) {
                queueInput({KEY_MOUSE, i, click.x, click.y});
                break;
            }
    return reads;
}

bool InputManager::mayReadMore(int reads, int64_t start) {
    return reads < INPUT_LINE_HOLDS || StatusQuery::nowMs() - start < INPUT_READ_BUDGET_MS;
}

void InputManager::readLine(int64_t start, int &reads) {
    lineGone = false;
    FILE *terminal = GraphicsManager::getInstance().getInputStream();
    if (terminal == nullptr)
        return;
    const int fd = fileno(terminal);
    const bool translate = is_keypad(stdscr);
    bool readNow = false;
    while (mayReadMore(reads, start)) {
        int c;
        if (lineReader.next(fd, translate, c)) {
            reads++;
            takeKey(c, start);
            continue;
        }
        // A read of the terminal answers all it holds, up to the room given.
        if (readNow && lineReader.wasShort())
            break;
        const KeypadReader::Fill filled = lineReader.fill(fd);
        readNow = true;
        lineGone = filled == KeypadReader::GONE;
        if (filled != KeypadReader::READ)
            break;
    }
}

void InputManager::readQueue(int64_t start, int &reads) {
    while (mayReadMore(reads, start)) {
        // Nothing draws on stdscr, but a resize marks it changed, and wgetch
        // would then refresh its blank over the picture on the screen.
        untouchwin(stdscr);
        const int c = wgetch(stdscr);
        if (c == ERR)
            break;
        reads++;
        takeKey(c, start);
    }
}

void InputManager::takeKey(int c, int64_t nowMs) {
    // A resize is never a key press.
    if (c == KEY_RESIZE)
        return;
    // A report pushed back whole (ncurses reads none itself) is read at once:
    // ncurses keeps only a few of them.
    MEVENT report;
    if (c == KEY_MOUSE && getmouse(&report) == OK) {
        for (int i = 0; i < static_cast<int>(sizeof kClicks / sizeof kClicks[0]); i++)
            if ((report.bstate & kClicks[i].state) != 0) {
                queueInput({c, i, report.x, report.y});
                break;
            }
        return;
    }
    reports.take(c, nowMs);
    takeReports(nowMs);
}

void InputManager::takeReports(int64_t nowMs) {
    TerminalReports::Item item;
    while (reports.next(item)) {
        if (item.kind == TerminalReports::KEY)
            queueInput({item.key, -1, 0, 0});
        else if (item.kind == TerminalReports::PRESS)
            clicks.press(item.button, item.x, item.y, nowMs);
        else if (item.kind == TerminalReports::RELEASE)
            clicks.release(item.button, nowMs);
        else
            StatusQuery::getInstance().answered();
    }
}

// A full backlog drops its oldest input that is not a kept key; where every
// queued input is one, the new input goes unless it is one too.
void InputManager::queueInput(const PendingInput &input) {
    if (backlogCount < INPUT_BACKLOG) {
        backlog[backlogCount++] = input;
        return;
    }
    int drop = 0;
    while (drop < backlogCount && isKept(backlog[drop]))
        drop++;
    if (drop == backlogCount) {
        if (!isKept(input))
            return;
        drop = 0;
    }
    for (int i = drop + 1; i < backlogCount; i++)
        backlog[i - 1] = backlog[i];
    backlog[backlogCount - 1] = input;
}

bool InputManager::isKept(const PendingInput &input) const {
    if (input.click >= 0)
        return false;
    for (int i = 0; i < keptCount; i++)
        if (keptKeys[i] == input.key)
            return true;
    return false;
}

void InputManager::deliver(const PendingInput &input) {
    if (input.click < 0) {
        deliverKey(input.key);
        return;
    }
    const ClickClass &click = kClicks[input.click];
    LogManager &log = LogManager::getInstance();
    log.writeLog("%s", click.record);
    EventMouse mouse;
    mouse.setType(MOUSE_EVENT);
    mouse.setMouseX(input.x);
    mouse.setMouseY(input.y);
    mouse.setMouseAction(click.action);
    log.writeLog("MouseX = %d, MouseY = %d, ", mouse.getMouseX(), mouse.getMouseY());
    onEvent(&mouse);
}

// ncurses answers ERR both for "no key" and for a terminal that has gone
// (closed, hung up while hang-ups are ignored); only the descriptor tells
// them apart. A game without its terminal would run on unseen for ever, so
// it ends as a hang-up ends it.
void InputManager::noteTerminalGone() {
    if (terminalGone)
        return;
    terminalGone = true;
    LogManager::getInstance().writeLog("The terminal has gone");
    SignalWatcher::noteHangUp();
}

void InputManager::deliverKey(int key) {
    EventKeyboard keyboard;
    keyboard.setType(KEYBOARD_EVENT);
    keyboard.setKey(key);
    onEvent(&keyboard);
}
