// A fixture for the tests of play: the screen at the normal game step, 80 x 24
// unless the test gives its own size or opens another later, a step event to
// hand to objects, and afterwards the world emptied, the pause lifted and the
// game step put back.
#ifndef QUILLMERE_PLAYFIXTURE_H
#define QUILLMERE_PLAYFIXTURE_H

#include "ScreenFixture.h"
#include "StepEvent.h"

class PlayFixture : public ScreenFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A test of other sizes gives its own.
    virtual int screenColumns() const { return 80; }
    virtual int screenRows() const { return 24; }

    // Gives the screen this size; the managers read it as at start-up.
    void useScreen(int columns, int rows);
    // A key through the input manager's registry, as a frame delivers it.
    static void press(int key);
    // Deletes what the world holds, marked objects through its own update.
    static void emptyWorld();

    StepEvent step;
    int savedGameStep = 0;
};

#endif
