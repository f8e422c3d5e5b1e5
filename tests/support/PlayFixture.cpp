// The screen of a play test, opened again on a terminal of a new size.
#include "PlayFixture.h"

#include <curses.h>

#include "EventKeyboard.h"
#include "EventStep.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "LogRecords.h"
#include "Object.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "WorldManager.h"

// Puts up a screen for a play test, feeds keys and steps straight to the managers' registries, and
// clears the world afterwards. A screen of the right size still in use is kept; otherwise graphics
// and input are shut down before a new terminal starts them again. The log opens after the screen
// and closes last, once the world is empty.
static const int kColumns = 80;
static const int kRows = 24;

void PlayFixture::SetUp() {
    useScreen(kColumns, kRows);
    // A failed assertion in useScreen returns only from useScreen, so SetUp makes a check of its
    // own.
    ASSERT_EQ(kRows, GraphicsManager::getInstance().getVertical());
    LogManager::getInstance().startUp(true);
}

void PlayFixture::TearDown() {
    GameManager::getInstance().setPaused(false);
    emptyWorld();
    flushinp();
    LogManager::getInstance().shutDown();
}

// The shut-down frees the screen, so the new one reads the new size.
void PlayFixture::useScreen(int columns, int rows) {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    if (graphics.getBuffer() != nullptr && graphics.getHorizontal() == columns && graphics.getVertical() == rows &&
        !isendwin())
        return;
    graphics.shutDown();
    InputManager::getInstance().shutDown();
    // The new terminal is built before the old one is destroyed, so the old destructor leaves the
    // graphics manager alone.
    terminal = std::make_unique<TestTerminal>(columns, rows);
    ASSERT_TRUE(terminal->startScreen());
}

void PlayFixture::press(int key) {
    EventKeyboard keyboard;
    keyboard.setType("__keyboard__");
    keyboard.setKey(key);
    InputManager::getInstance().onEvent(&keyboard);
}

void PlayFixture::step() {
    EventStep event;
    event.setType("__step__");
    GameManager::getInstance().onEvent(&event);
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

std::vector<std::string> PlayFixture::records() const { return logMessages(dir.readLog()); }
