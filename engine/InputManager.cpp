// Keys and mouse clicks turned into events, one input per frame.
#include "InputManager.h"

#include <curses.h>
#include <poll.h>

#include "Event.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "SignalWatcher.h"

InputManager::InputManager() : inputStarted(false), terminalGone(false) {}

InputManager &InputManager::getInstance() {
    static InputManager instance;
    return instance;
}

bool InputManager::isValid(std::string eventName) {
    return eventName == KEYBOARD_EVENT || eventName == MOUSE_EVENT;
}

int InputManager::startUp() {
    if (inputStarted)
        return 0;
    const int results[] = {
        keypad(stdscr, TRUE),
        cbreak(),
        nodelay(stdscr, TRUE),
        nonl(),
        noecho(),
        static_cast<int>(mousemask(12300, nullptr)),
    };
    // The screen is up by now: its word would be lost behind it.
    for (int result : results)
        if (result < 0)
            return GraphicsManager::getInstance().abandonStart("cannot set up keyboard input on the terminal");
    // With keypad translation ncurses waits this long for the rest of an
    // escape sequence even in no-delay mode; the default is a whole second.
    set_escdelay(INPUT_ESCAPE_DELAY_MS);
    inputStarted = true;
    return 0;
}

void InputManager::shutDown() { inputStarted = false; }

void InputManager::reset() {
    shutDown();
    terminalGone = false;
    resetRegistry();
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

void InputManager::getInput() {
    const int c = wgetch(stdscr);
    if (c == ERR) {
        watchTerminal();
        return;
    }
    MEVENT report;
    if (c == KEY_MOUSE && getmouse(&report) == OK) {
        LogManager &log = LogManager::getInstance();
        for (const ClickClass &click : kClicks) {
            if ((report.bstate & click.state) == 0)
                continue;
            log.writeLog("%s", click.record);
            EventMouse mouse;
            mouse.setType("__mouse__");
            mouse.setMouseX(report.x);
            mouse.setMouseY(report.y);
            mouse.setMouseAction(click.action);
            log.writeLog("MouseX = %d, MouseY = %d, ", mouse.getMouseX(), mouse.getMouseY());
            onEvent(&mouse);
            return;
        }
        return;
    }
    deliverKey(c);
}

// ncurses answers ERR both for "no key" and for a terminal that has gone
// (closed, hung up while hang-ups are ignored); only the descriptor tells
// them apart. A game without its terminal would run on unseen for ever, so
// it ends as a hang-up ends it.
void InputManager::watchTerminal() {
    FILE *terminal = GraphicsManager::getInstance().getInputStream();
    if (terminalGone || terminal == nullptr)
        return;
    pollfd watch = {fileno(terminal), POLLIN, 0};
    if (poll(&watch, 1, 0) <= 0 || (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0)
        return;
    terminalGone = true;
    LogManager::getInstance().writeLog("The terminal has gone");
    SignalWatcher::noteHangUp();
}

void InputManager::deliverKey(int key) {
    EventKeyboard keyboard;
    keyboard.setType("__keyboard__");
    keyboard.setKey(key);
    onEvent(&keyboard);
}
