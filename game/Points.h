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
    int getBonusFrames() const;

    static std::string NumberToString(int value);

    // The score of the score display in the world, -1 when there is none
    // (no game was played).
    static int scoreInWorld();

private:
    int stepCount;
    int bonusFrames;
    int score;
};

#endif
