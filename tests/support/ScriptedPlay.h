// The scripted game that the scripted-game benchmark times and the screen
// test replays: from the title with a fixed seed, "p", then Right and Left in
// turn every half second (the whole-program script's player), for a minute
// of play or until game over. Frame for frame the same on every run. Header
// only: it needs the game, which the support library does not link.
#ifndef QUILLMERE_SCRIPTEDPLAY_H
#define QUILLMERE_SCRIPTEDPLAY_H

#include <cstdlib>

#include <curses.h>

#include "GameManager.h"
#include "GameStart.h"
#include "StepEvent.h"

class ScriptedPlay {
public:
    static constexpr int kFramesPerSecond = 30;
    static constexpr int kFrames = 60 * kFramesPerSecond;

    // Shows the title for one frame and presses "p" for the next.
    explicit ScriptedPlay(int seed) : frames(0) {
        srandom(static_cast<unsigned>(seed));
        // The title shows a best score if one is kept; none, so that every
        // machine draws the same bytes.
        setenv("XDG_STATE_HOME", "/nonexistent/quillmere-bench", 1);
        new GameStart;
        GameManager::getInstance().runFrame(step);
        ungetch('p');
    }

    // Plays the next frame of the game; false, without playing, once the
    // minute is over or the game has ended.
    bool playFrame() {
        GameManager &game = GameManager::getInstance();
        if (frames >= kFrames || game.getGameOver())
            return false;
        if (frames % kFramesPerLeap == kFramesPerLeap - 1)
            ungetch((frames / kFramesPerLeap) % 2 == 0 ? KEY_RIGHT : KEY_LEFT);
        game.runFrame(step);
        frames++;
        return true;
    }

    int framesPlayed() const { return frames; }

private:
    static constexpr int kFramesPerLeap = kFramesPerSecond / 2;

    StepEvent step;
    int frames;
};

#endif
