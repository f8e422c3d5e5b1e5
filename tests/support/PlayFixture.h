// A fixture for tests that must pass run again and again in one process:
// one screen for the whole binary (resized as a test asks), the log open in
// a fresh directory, and afterwards the world emptied and the pause lifted.
#ifndef QUILLMERE_PLAYFIXTURE_H
#define QUILLMERE_PLAYFIXTURE_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestTerminal.h"

class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Gives the screen this size; the managers read it as at start-up.
    static void useScreen(int columns, int rows);
    // A key through the input manager's registry, as a frame delivers it.
    static void press(int key);
    // A step through the game manager's registry.
    static void step();
    // Deletes what the world holds, marked objects through its own update.
    static void emptyWorld();
    // The log's messages so far.
    std::vector<std::string> records() const;

    TempWorkDir dir;
};

#endif
