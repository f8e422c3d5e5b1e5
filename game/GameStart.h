// The title screen: the VORKAN banner and prompt; "p" starts a game, "q" quits.
#ifndef QUILLMERE_GAMESTART_H
#define QUILLMERE_GAMESTART_H

#include "Object.h"

class GameStart : public Object {
public:
    GameStart();

    int eventHandler(Event *e) override;
    void draw() override;
    void start();
};

#endif
