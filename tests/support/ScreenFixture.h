// A fixture with the log open in a fresh working directory and the screen on
// a pseudo-terminal of the size the test asks for.
#ifndef QUILLMERE_SCREENFIXTURE_H
#define QUILLMERE_SCREENFIXTURE_H

#include <memory>

#include <gtest/gtest.h>

#include "GraphicsManager.h"
#include "LogFixture.h"
#include "TestTerminal.h"

class ScreenFixture : public LogFixture {
protected:
    // Starts graphics and input on a terminal of this size; a failure ends
    // the test before its body runs.
    void openScreen(int columns, int rows = 24) {
        term = std::make_unique<TestTerminal>(columns, rows);
        ASSERT_TRUE(term->startScreen());
        ASSERT_EQ(GraphicsManager::getInstance().getHorizontal(), columns);
    }

    std::unique_ptr<TestTerminal> term;
};

#endif
