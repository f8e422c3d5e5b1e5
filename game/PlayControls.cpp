// Pause and quit in play. The character has keys of its own, but it exists
// only from the 300th frame and goes before the game-over banner does.
#include "PlayControls.h"

#include <string>
#include <vector>

#include "Event.h"
#include "EventKeyboard.h"
#include "GameManager.h"

enum PlayAction { PAUSE, QUIT };
struct PlayKey {
    int key;
    PlayAction action;
};
// The capitals too, as a player with caps lock on expects.
static const PlayKey kPlayKeys[] = {{'p', PAUSE}, {'P', PAUSE}, {'q', QUIT}, {'Q', QUIT}};
static const std::vector<std::string> kPauseLines = {"PAUSED - p to resume, q to quit", "PAUSED - p resume, q quit",
                                                     "PAUSED"};

PlayControls::PlayControls() : listening(false) {
    GameManager::getInstance().setPauseLines(kPauseLines);
    registerInterest(STEP_EVENT);
}

// The title creates this object while it hands out its own "p"; listening
// from the first step keeps that key from pausing the new game at once.
int PlayControls::eventHandler(Event *e) {
    if (e->getType() == STEP_EVENT) {
        if (!listening) {
            registerInterest(KEYBOARD_EVENT);
            listening = true;
        }
        return 1;
    }
    if (e->getType() != KEYBOARD_EVENT)
        return 0;
    GameManager &game = GameManager::getInstance();
    const int key = static_cast<EventKeyboard *>(e)->getKey();
    for (const PlayKey &k : kPlayKeys) {
        if (k.key != key)
            continue;
        if (k.action == PAUSE)
            game.setPaused(!game.isPaused());
        else
            game.setGameOver();
        break;
    }
    return 1;
}

bool PlayControls::isListening() const { return listening; }
