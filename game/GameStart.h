// The title screen: the VORKAN banner and prompt; "p" starts a game, "q"
// quits, "h" or "?" opens the how-to-play page.
#ifndef QUILLMERE_GAMESTART_H
#define QUILLMERE_GAMESTART_H

#include <string>

#include "Object.h"

class HowToPlay;

class GameStart : public Object {
public:
    GameStart();

    // Puts the title on the screen. One that could not reserve room to hear
    // its keys could never be quit: the game is then set over, as a failed
    // start-up is, and -1 comes back with the reason in the player's words.
    static int open(std::string &why);

    int eventHandler(Event *e) override;
    void draw() override;

    // The banner table, row by row; empty outside it.
    static int getBannerRowCount();
    static std::string getBannerRow(int row);

    // The best score of earlier runs, -1 when there is none.
    int getBestScore() const;

    bool isPageOpen() const;
    // The key line on a screen this wide: the longest that fits, or none.
    static std::string keyLineFor(int columns);

private:
    // The game's composition root: the one place the objects of play are
    // put together; the title goes with it.
    void composeGame();
    void drawBelowPrompt(int promptRow);
    void closePage();

    int bestScore;
    // The open page, taken off the title's hands at the next key.
    HowToPlay *page;
};

#endif
