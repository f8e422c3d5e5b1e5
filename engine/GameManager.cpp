// Start-up and shut-down order of the managers, and the timed main loop.
#include "GameManager.h"

#include <cerrno>

#include "Clock.h"
#include "Event.h"
#include "EventStep.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "Object.h"
#include "Palette.h"
#include "SignalWatcher.h"
#include "TextFit.h"
#include "WorldManager.h"

int getFrameTime() { return 33; }

int64_t frameSleepUsec(int frameTime, int64_t spent) {
    const int64_t budget = static_cast<int64_t>(frameTime) * 1000;
    if (spent >= budget)
        return 0;
    // The real-time clock can be stepped back; never sleep past one frame.
    if (spent < 0)
        return budget;
    return budget - spent;
}

static const int kPauseLineColour = COLOUR_WHITE;

GameManager::GameManager()
    : gameOver(false), gameStarted(false), startFailure(), gameStep(0), paused(false), pauseLines{"PAUSED"},
      overlays(), overlayCount(0), frameSleep(sleepUsec) {}

GameManager &GameManager::getInstance() {
    static GameManager instance;
    return instance;
}

bool GameManager::isValid(std::string eventName) { return eventName == STEP_EVENT; }

// Memory is what a later step runs out of: the screen of a large terminal,
// the world's room.
int GameManager::failStart(const std::string &why, int status) {
    startFailure = errno == ENOMEM ? why + ": out of memory" : why;
    return status;
}

const std::string &GameManager::getStartFailure() const { return startFailure; }

int GameManager::startUp() {
    LogManager &log = LogManager::getInstance();
    GraphicsManager &graphics = GraphicsManager::getInstance();
    InputManager &input = InputManager::getInstance();
    WorldManager &world = WorldManager::getInstance();
    startFailure.clear();
    SignalWatcher::install();
    // A log refused for what was planted under its name stops the start
    // before the screen is taken over.
    if (log.prepare(false) < 0) {
        startFailure = log.getRefusal();
        return -1;
    }

    errno = 0;
    int status = graphics.startUp();
    if (status < 0) {
        log.writeLog("Error starting GraphicsManager, status=%d", status);
        // A terminal refused before its screen opened has been named already.
        if (!graphics.isScreenOpen())
            return status;
        return failStart("the screen could not be set up", status);
    }
    // Only a start that has the terminal replaces the last run's log.
    log.commit();
    log.writeLog("Starting GraphicsManager sucessufully, status=%d, ", status);

    // A failure after the screen is up must still give the terminal back.
    errno = 0;
    status = input.startUp();
    if (status < 0) {
        log.writeLog("Error starting InputManager, status=%d", status);
        graphics.shutDown();
        return failStart("the keyboard could not be set up", status);
    }
    log.writeLog("Starting InputManager sucessufully, status=%d, ", status);

    errno = 0;
    status = world.startUp();
    if (status < 0) {
        log.writeLog("Error starting WorldManager, status=%d", status);
        graphics.shutDown();
        input.shutDown();
        return failStart("the world could not be set up", status);
    }
    log.writeLog("Starting WorldManager sucessufully, status=%d, ", status);

    gameStarted = true;
    gameStep = 30;
    return status;
}

void GameManager::shutDown() {
    if (!gameStarted)
        return;
    LogManager::getInstance().writeLog("Shutting down everyting");
    LogManager::getInstance().shutDown();
    WorldManager::getInstance().shutDown();
    GraphicsManager::getInstance().shutDown();
    InputManager::getInstance().shutDown();
    gameOver = true;
}

void GameManager::setGameOver() {
    gameOver = true;
    shutDown();
}

bool GameManager::getGameOver() const { return gameOver; }

void GameManager::setFrameSleep(void (*sleep)(int64_t usec)) { frameSleep = sleep; }

int GameManager::getGameStep() const { return gameStep; }

void GameManager::setGameStep(int newGameStep) { gameStep = newGameStep; }

void GameManager::reset() {
    gameOver = false;
    gameStarted = false;
    startFailure.clear();
    gameStep = 0;
    paused = false;
    pauseLines = {"PAUSED"};
    overlayCount = 0;
    frameSleep = sleepUsec;
    resetRegistry();
}

// The world first, while the log still takes its records and the objects can
// still unregister; the graphics before the log, as in the shut-down.
void GameManager::resetAll() {
    WorldManager::getInstance().reset();
    reset();
    InputManager::getInstance().reset();
    GraphicsManager::getInstance().reset();
    LogManager::getInstance().reset();
    SignalWatcher::reset();
}

// Pause is tested again after the input, so a key that pauses withholds
// that frame's step and one that resumes hands it out: update and step still
// alternate exactly as if the pause had never been. A paused frame shows the
// last picture again: drawing the world would move the objects' own
// animations (a star's form, a token's blink) on.
void GameManager::runFrame(Event &step) {
    WorldManager &world = WorldManager::getInstance();
    GraphicsManager &graphics = GraphicsManager::getInstance();
    if (paused) {
        graphics.drawShown();
        drawPauseLine();
    } else {
        world.update();
        world.draw();
        drawOverlays();
    }
    graphics.swapBuffers();
    InputManager::getInstance().getInput();
    if (!paused)
        onEvent(&step);
}

// The picture is held from the moment of pausing: a resize while paused
// must not take the world off the screen.
void GameManager::setPaused(bool newPaused) {
    if (newPaused == paused)
        return;
    paused = newPaused;
    GraphicsManager &graphics = GraphicsManager::getInstance();
    if (paused)
        graphics.holdShown();
    else
        graphics.releaseShown();
    LogManager::getInstance().writeLog(paused ? "Game paused" : "Game resumed");
}

bool GameManager::isPaused() const { return paused; }

void GameManager::setPauseLine(std::string line) { pauseLines = {line}; }

void GameManager::setPauseLines(const std::vector<std::string> &forms) { pauseLines = forms; }

void GameManager::drawPauseLine() {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const std::string line =
        TextFit::fitted(pauseLines.data(), static_cast<int>(pauseLines.size()), graphics.getHorizontal());
    graphics.drawString(Position(graphics.getHorizontal() / 2, graphics.getVertical() / 2), line, JUSTIFY_CENTRE,
                        kPauseLineColour);
}

int GameManager::addOverlay(Object *object) {
    for (int i = 0; i < overlayCount; i++)
        if (overlays[i] == object)
            return -1;
    if (overlayCount == OVERLAY_CAPACITY)
        return -1;
    overlays[overlayCount++] = object;
    return 0;
}

int GameManager::removeOverlay(Object *object) {
    for (int i = 0; i < overlayCount; i++) {
        if (overlays[i] != object)
            continue;
        for (int j = i + 1; j < overlayCount; j++)
            overlays[j - 1] = overlays[j];
        overlayCount--;
        return 0;
    }
    return -1;
}

int GameManager::getOverlayCount() const { return overlayCount; }

void GameManager::drawOverlays() {
    for (int i = 0; i < overlayCount; i++)
        overlays[i]->drawOverlay();
}

void GameManager::run(int frameTime) {
    LogManager::getInstance().writeLog("started up all!!");
    Clock clock;
    EventStep step;
    step.setType(STEP_EVENT);
    while (!gameOver) {
        // Each frame is measured from its own start, so the sleep of one
        // frame is never counted as work of the next.
        clock.split();
        runFrame(step);
        const int64_t spent = clock.split();
        // A game that has just ended has no next frame to wait for.
        if (!gameOver && SignalWatcher::endingSignal() == 0)
            frameSleep(frameSleepUsec(frameTime, spent));
        // Signals only set flags; they are acted on here, between frames.
        SignalWatcher::serviceStop();
        if (SignalWatcher::endingSignal() != 0 && !gameOver) {
            LogManager::getInstance().writeLog("Ending on signal %d", SignalWatcher::endingSignal());
            setGameOver();
        }
    }
}
