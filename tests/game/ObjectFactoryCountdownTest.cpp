// The countdown to the player's character on the corridor's middle row,
// counted in the factory's own frames, at several terminal sizes.
#include <string>

#include <gtest/gtest.h>

#include "Character.h"
#include "GraphicsManager.h"
#include "ObjectFactory.h"
#include "ScreenFixture.h"
#include "StepEvent.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

// One terminal the countdown is checked on. The corridor between the walls is 6 columns wide at 20
// columns, 12 at 40, 26 at 80 and 39 at 120, so the sizes cover the number alone as well as the
// full text.
struct Size {
    int columns;
    int rows;
};

class CountdownTest : public ScreenFixture, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        openScreen(GetParam().columns, GetParam().rows);
    }

    // What the factory alone draws on the middle row, trimmed.
    std::string countdownShown(ObjectFactory *factory) {
        // Only the factory draws here, so the character cannot put anything on the row once it is
        // in the world; after step 300 the row must read as blank.
        factory->draw();
        const int row = GetParam().rows / 2;
        const std::string text = TestTerminal::rowText(row);
        const int left = GetParam().columns / 3;
        const int right = (2 * GetParam().columns) / 3;
        for (int x = 0; x < GetParam().columns; x++) {
            if (text[x] == ' ')
                continue;
            EXPECT_GT(x, left) << "covers the left wall or lies outside the corridor at " << x;
            EXPECT_LT(x, right) << "covers the right wall or lies outside the corridor at " << x;
            EXPECT_EQ(TestTerminal::pairAt(x, row), 7) << x;
            EXPECT_TRUE(TestTerminal::boldAt(x, row)) << x;
        }
        // The swap erases the buffer, so the next call does not read this call's text again. The
        // row is already held in text by then.
        GraphicsManager::getInstance().swapBuffers();
        const size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    StepEvent step;
};

INSTANTIATE_TEST_SUITE_P(Sizes, CountdownTest,
                         ::testing::Values(Size{20, 12}, Size{40, 12}, Size{80, 24}, Size{120, 40}),
                         [](const ::testing::TestParamInfo<Size> &info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

// Frames stepped, then the whole seconds to the character, rounded up: the
// step that brings it is the 300th.
TEST_P(CountdownTest, CountsDownTheWholeSecondsToTheFrameTheCharacterComes) {
    struct Case {
        int stepped;
        int seconds;
    };
    // The seconds are the frames left divided by 30, rounded up: after 31 steps 269 frames are
    // left, still 9 seconds, and after 270 steps the last 30 frames show 1.
    const Case cases[] = {{0, 10}, {1, 10}, {30, 9}, {31, 9}, {269, 2}, {270, 1}, {299, 1}, {300, 0}};
    ObjectFactory *factory = new ObjectFactory;
    const int corridor = (2 * GetParam().columns) / 3 - GetParam().columns / 3 - 1;
    int stepped = 0;
    for (const Case &c : cases) {
        // The count runs on from case to case with the same factory, so the table must stay in
        // ascending order of steps.
        for (; stepped < c.stepped; stepped++)
            factory->eventHandler(&step);
        EXPECT_EQ(factory->getFramesToPlayer(), 300 - c.stepped);
        const std::string shown = countdownShown(factory);
        const std::string number = std::to_string(c.seconds);
        // At 40 columns "Get ready: 10" has 13 characters for 12 columns, so the number stands
        // alone; from 9 on the text has 12 and is shown whole.
        const std::string whole = "Get ready: " + number;
        if (c.seconds == 0)
            EXPECT_EQ(shown, "") << "the character has come";
        else if (static_cast<int>(whole.length()) <= corridor)
            EXPECT_EQ(shown, whole) << c.stepped << " frames";
        else if (static_cast<int>(number.length()) <= corridor)
            EXPECT_EQ(shown, number) << c.stepped << " frames";
        else
            EXPECT_EQ(shown, "") << c.stepped << " frames";
    }
    EXPECT_TRUE(factory->getPlayerCreated());
}

} // namespace
