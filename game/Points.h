// The score display: a point every game-step frames, yellow at double rate.
#ifndef QUILLMERE_POINTS_H
#define QUILLMERE_POINTS_H

#include <string>

#include "Object.h"

class Points : public Object {
public:
    Points();

    int eventHandler(Event *event) override;
    void draw() override;
    void step();

    int getScore() const;
    void setScore(int newScore);
    int getBonusFrames() const;
    // The score after this many more steps at the present game step, as the
    // rules of step() would earn it.
    int scoreAfter(int steps) const;
    // The steps, this one's included, until the double rate ends; 0 while
    // the score runs at the normal rate.
    int getBonusStepsLeft() const;

    static std::string NumberToString(int value);

    // The score of the score display in the world, -1 when there is none
    // (no game was played).
    static int scoreInWorld();

    // The score of the score display in the world, or nullptr.
    static const Points *inWorld();

private:
    void drawPowerLine(int centre, int horizontal) const;

    int stepCount;
    int bonusFrames;
    int score;
};

#endif
