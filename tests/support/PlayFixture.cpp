// The screen of a play test, opened again on a terminal of a new size.
#include "PlayFixture.h"

#include <curses.h>

#include "EventKeyboard.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "Object.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "WorldManager.h"

// The normal game step, whatever an earlier test left.
static const int kGameStep = 30;

void PlayFixture::SetUp() {
    ScreenFixture::SetUp();
    GameManager &game = GameManager::getInstance();
    savedGameStep = game.getGameStep();
    openScreen(screenColumns(), screenRows());
    game.setGameStep(kGameStep);
}

void PlayFixture::TearDown() {
    GameManager &game = GameManager::getInstance();
    game.setPaused(false);
    emptyWorld();
    flushinp();
    LogManager::getInstance().shutDown();
    game.setGameStep(savedGameStep);
}

// The shut-down frees the screen, so the new one reads the new size.
void PlayFixture::useScreen(int columns, int rows) {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    if (graphics.getBuffer() != nullptr && graphics.getHorizontal() == columns && graphics.getVertical() == rows &&
        !isendwin())
        return;
    graphics.shutDown();
    InputManager::getInstance().shutDown();
    openScreen(columns, rows);
}

void PlayFixture::press(int key) {
    EventKeyboard keyboard;
    keyboard.setType(KEYBOARD_EVENT);
    keyboard.setKey(key);
    InputManager::getInstance().onEvent(&keyboard);
}

void PlayFixture::emptyWorld() {
    WorldManager &world = WorldManager::getInstance();
    world.update();
    while (world.getObjectCount() > 0) {
        // Fetched anew for each deletion, since a destructor may change what the world holds.
        ObjectList all = world.getAllObjects();
        ObjectListIterator it(&all);
        delete it.currentObject();
    }
}
