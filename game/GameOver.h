// The game-over banner, shown for 30 frames before the game ends.
#ifndef QUILLMERE_GAMEOVER_H
#define QUILLMERE_GAMEOVER_H

#include <array>
#include <string>

#include "Object.h"

class GameOver : public Object {
public:
    GameOver();
    ~GameOver() override;

    int eventHandler(Event *event) override;
    void draw() override;
    // The banner and the final line, over whatever the world drew.
    void drawOverlay() override;
    void step();

    int getCountdown() const;
    // The line under the banner: the score the game will end with, and the
    // best of earlier runs or the news that it is beaten; empty with no score.
    std::string getFinalLine() const;
    // That line, then the score alone for a screen too narrow for it.
    typedef std::array<std::string, 2> FinalLineForms;
    FinalLineForms getFinalLineForms() const;

private:
    void drawFinalLine(int bannerTop, int bannerRows) const;
    int endingScore() const;
    void lookAtTheBest();

    int countdown;
    // Looked at every frame: the best of earlier runs (-1 for none), and
    // whether a new one could be kept.
    int storedBest;
    bool bestKept;
};

#endif
