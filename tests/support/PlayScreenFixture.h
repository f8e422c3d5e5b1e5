// A fixture for the screens of play: an 80 x 24 screen at the normal game
// step, a step event to hand to objects, and the game step put back after.
#ifndef QUILLMERE_PLAYSCREENFIXTURE_H
#define QUILLMERE_PLAYSCREENFIXTURE_H

#include "EventStep.h"
#include "GameManager.h"
#include "ScreenFixture.h"

class PlayScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        savedGameStep = GameManager::getInstance().getGameStep();
        openScreen(screenColumns(), screenRows());
        GameManager::getInstance().setGameStep(30);
        step.setType("__step__");
    }
    void TearDown() override { GameManager::getInstance().setGameStep(savedGameStep); }

    // A test of other sizes gives its own.
    virtual int screenColumns() const { return 80; }
    virtual int screenRows() const { return 24; }

    EventStep step;
    int savedGameStep = 0;
};

#endif
