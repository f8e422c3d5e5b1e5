// The game-over banner, shown for 30 frames before the game ends.
#ifndef QUILLMERE_GAMEOVER_H
#define QUILLMERE_GAMEOVER_H

#include "Object.h"

class GameOver : public Object {
public:
    GameOver();
    ~GameOver() override;

    int eventHandler(Event *event) override;
    void draw() override;
    void step();

    int getCountdown() const;

private:
    int countdown;
};

#endif
