// A fixture for the tests of play: a screen of the size a test asks for, the
// log open in a fresh directory, and afterwards the world emptied and the
// pause lifted.
#ifndef QUILLMERE_PLAYFIXTURE_H
#define QUILLMERE_PLAYFIXTURE_H

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestTerminal.h"

class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Gives the screen this size; the managers read it as at start-up.
    void useScreen(int columns, int rows);
    // A key through the input manager's registry, as a frame delivers it.
    static void press(int key);
    // A step through the game manager's registry.
    static void step();
    // Deletes what the world holds, marked objects through its own update.
    static void emptyWorld();
    // The log's messages so far.
    std::vector<std::string> records() const;

    TempWorkDir dir;
    std::unique_ptr<TestTerminal> terminal;
};

#endif
