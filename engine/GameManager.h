// Owns the life of the process: starts and stops the managers, runs the timed
// main loop and delivers the step event every frame.
#ifndef QUILLMERE_GAMEMANAGER_H
#define QUILLMERE_GAMEMANAGER_H

#include <cstdint>
#include <string>
#include <vector>

#include "Manager.h"

class Event;
class Object;

// Room for the objects drawn on top of the world; a handful is plenty.
const int OVERLAY_CAPACITY = 16;

int getFrameTime();

// How long to sleep after a frame whose work took `spent` microseconds.
int64_t frameSleepUsec(int frameTime, int64_t spent);

class GameManager : public Manager {
public:
    static GameManager &getInstance();

    bool isValid(std::string eventName) override;
    int startUp() override;
    void shutDown() override;

    // Why the last start-up failed, in the player's words, to be said once
    // the terminal is back; empty after one that did not fail, or whose
    // terminal was refused with a line of its own.
    const std::string &getStartFailure() const;

    void run(int frameTime);
    // What paces the loop between frames: sleepUsec, unless a test watches.
    void setFrameSleep(void (*sleep)(int64_t usec));
    void setGameOver();
    bool getGameOver() const;

    int getGameStep() const;
    void setGameStep(int newGameStep);

    // One frame of the loop without its pacing: world, screen, input, step.
    void runFrame(Event &step);

    // A paused frame still shows the screen, with the pause line, is paced
    // and reads input, but the world stands still: no update, no drawing
    // of the objects and no step event.
    void setPaused(bool newPaused);
    bool isPaused() const;
    // The line shown centred on the middle row while paused; given as its
    // forms, longest first, the first that fits the screen's width is shown.
    void setPauseLine(std::string line);
    void setPauseLines(const std::vector<std::string> &forms);

    // Objects whose drawOverlay() runs after the whole world has drawn, in
    // the order they were added, so that nothing drawn later in the frame
    // covers them. -1 when the object is already there, or there is no room
    // (add), or it is not there (remove).
    int addOverlay(Object *object);
    int removeOverlay(Object *object);
    int getOverlayCount() const;
    void drawOverlays();

    // Not started, not over, not paused, game step 0 and nothing registered.
    void reset();
    // Every manager back to its state at start-up, the world emptied through
    // its objects' own destructors: for a test, a fuzz input or a benchmark
    // run that starts the engine again in the same process.
    void resetAll();

private:
    GameManager();
    GameManager(const GameManager &) = delete;
    GameManager &operator=(const GameManager &) = delete;

    void drawPauseLine();
    int failStart(const std::string &why, int status);

    bool gameOver;
    bool gameStarted;
    std::string startFailure;
    int gameStep;
    bool paused;
    std::vector<std::string> pauseLines;
    // A list of its own, not an ObjectList: that one logs every change, and
    // the log of play must stay as it is.
    Object *overlays[OVERLAY_CAPACITY];
    int overlayCount;
    void (*frameSleep)(int64_t usec);
};

#endif
