// Turns the terminal's keys and mouse clicks into events, one input a frame,
// with a short backlog that never lets play lag behind the keyboard.
#ifndef QUILLMERE_INPUTMANAGER_H
#define QUILLMERE_INPUTMANAGER_H

#include <string>

#include "KeypadReader.h"
#include "Manager.h"
#include "MouseClicks.h"
#include "TerminalReports.h"

// Short enough that a lone Escape never stalls a frame noticeably.
const int INPUT_ESCAPE_DELAY_MS = 25;
// Inputs held for the frames to come, one delivered a frame. Auto-repeat
// and pastes arrive faster than that; beyond a few frames' worth the oldest
// input goes, so that what the player sees answers the keys just pressed.
const int INPUT_BACKLOG = 3;
// Room for the keys that the backlog keeps whatever else is queued.
const int KEPT_KEY_CAPACITY = 8;
// The line holds this many typed bytes at most; whatever it holds when a
// frame begins is read in that frame, so that a key typed after a paste
// waits only behind the backlog.
const int INPUT_LINE_HOLDS = 4095;
// Beyond what the line holds, a stream that never pauses is read for this
// long at most: the frame keeps its time.
const int INPUT_READ_BUDGET_MS = 10;

class InputManager : public Manager {
public:
    static InputManager &getInstance();

    bool isValid(std::string eventName) override;
    int startUp() override;
    void shutDown() override;

    // Reads what is pending into the backlog, then delivers the oldest input.
    void getInput();
    // Reads what is pending into the backlog and delivers nothing: a status
    // answer already on the line counts before a frame is held for it.
    void takePending();

    // A key that the backlog drops only when nothing else could go instead:
    // quit and pause must act within a frame or two of being pressed. 0,
    // also for a key kept already; -1 when there is no room.
    int keepKey(int key);

    // Not started, nothing registered, queued or kept, as at start-up.
    void reset();

private:
    InputManager();
    InputManager(const InputManager &) = delete;
    InputManager &operator=(const InputManager &) = delete;

    // A key, or a click (click is its row in the table of clicks, -1 for a key).
    struct PendingInput {
        int key;
        int click;
        int x;
        int y;
    };

    int readPending(bool queueToo);
    static bool mayReadMore(int reads, int64_t start);
    void readLine(int64_t start, int &reads);
    void readQueue(int64_t start, int &reads);
    void takeKey(int key, int64_t nowMs);
    void takeReports(int64_t nowMs);
    void queueInput(const PendingInput &input);
    bool isKept(const PendingInput &input) const;
    void deliver(const PendingInput &input);
    void deliverKey(int key);
    void noteTerminalGone();

    bool inputStarted;
    bool terminalGone;
    // The last read of the line found it hung up or closed.
    bool lineGone;
    PendingInput backlog[INPUT_BACKLOG];
    int backlogCount;
    int keptKeys[KEPT_KEY_CAPACITY];
    int keptCount;
    KeypadReader lineReader;
    TerminalReports reports;
    MouseClicks clicks;
};

#endif
