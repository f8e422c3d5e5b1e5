// Turns the terminal's keys and mouse clicks into events, one input a frame.
#ifndef QUILLMERE_INPUTMANAGER_H
#define QUILLMERE_INPUTMANAGER_H

#include <string>

#include "Manager.h"

// Short enough that a lone Escape never stalls a frame noticeably.
const int INPUT_ESCAPE_DELAY_MS = 25;

class InputManager : public Manager {
public:
    static InputManager &getInstance();

    bool isValid(std::string eventName) override;
    int startUp() override;
    void shutDown() override;

    void getInput();

    // Not started and nothing registered, as at start-up.
    void reset();

private:
    InputManager();
    InputManager(const InputManager &) = delete;
    InputManager &operator=(const InputManager &) = delete;

    void deliverKey(int key);
    void watchTerminal();

    bool inputStarted;
    bool terminalGone;
};

#endif
