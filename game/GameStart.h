// The title screen: the VORKAN banner and prompt; "p" starts a game, "q" quits.
#ifndef QUILLMERE_GAMESTART_H
#define QUILLMERE_GAMESTART_H

#include <string>

#include "Object.h"

class GameStart : public Object {
public:
    GameStart();

    int eventHandler(Event *e) override;
    void draw() override;
    void start();

    // The banner table, row by row; empty outside it.
    static int getBannerRowCount();
    static std::string getBannerRow(int row);

    // The best score of earlier runs, -1 when there is none.
    int getBestScore() const;

private:
    void drawBelowPrompt(int promptRow);

    int bestScore;
};

#endif
