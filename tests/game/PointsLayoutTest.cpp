// Where the score box and the power line under it are drawn at several
// terminal sizes: off the right wall and out of the corridor at any score,
// and the power line's words, seconds and colours.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "Character.h"
#include "EventStep.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "Points.h"
#include "PlayFixture.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

struct Size {
    int columns;
    int rows;
};

std::string sizeName(const ::testing::TestParamInfo<Size> &info) {
    return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
}

class PointsLayoutTest : public PlayFixture, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        points = new Points;
    }
    int screenColumns() const override { return GetParam().columns; }
    int screenRows() const override { return GetParam().rows; }

    int columns() const { return GetParam().columns; }
    int rightWall() const { return (2 * columns()) / 3; }

    // Draws the world and hands back row y as text; the buffer is erased
    // again for the next look.
    std::string drawnRow(int y) {
        WorldManager::getInstance().draw();
        const std::string text = TestTerminal::rowText(y);
        return text;
    }

    void nextFrame() { GraphicsManager::getInstance().swapBuffers(); }

    // The first and last drawn column of row y, or -1, -1.
    static void extent(const std::string &row, int &first, int &last) {
        first = static_cast<int>(row.find_first_not_of(' '));
        last = static_cast<int>(row.find_last_not_of(' '));
        if (row.find_first_not_of(' ') == std::string::npos)
            first = last = -1;
    }

    Points *points = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Sizes, PointsLayoutTest,
                         ::testing::Values(Size{20, 12}, Size{21, 12}, Size{30, 12}, Size{40, 12}, Size{59, 24},
                                           Size{80, 24}, Size{120, 40}, Size{200, 50}),
                         sizeName);

TEST_P(PointsLayoutTest, ScoreBoxNeverTouchesTheWallOrTheCorridor) {
    const int scores[] = {0, 7, 99, 100, 12345, 999999, INT_MAX};
    for (const int score : scores) {
        points->setScore(score);
        WorldManager::getInstance().draw();
        const std::string number = std::to_string(score);
        const std::string box = "|     " + number + "    |";
        const std::string title = TestTerminal::rowText(9);
        const std::string line = TestTerminal::rowText(10);
        int first = 0;
        int last = 0;
        for (const std::string *row : {&title, &line}) {
            extent(*row, first, last);
            if (first < 0)
                continue;
            ASSERT_GE(first, rightWall() + 1) << "score " << score << ": '" << *row << "'";
            ASSERT_LE(last, columns() - 2) << "score " << score << ": '" << *row << "'";
            for (int x = first; x <= last; x++) {
                EXPECT_EQ(TestTerminal::pairAt(x, row == &title ? 9 : 10), 7) << "score " << score << " at " << x;
                EXPECT_TRUE(TestTerminal::boldAt(x, row == &title ? 9 : 10)) << "score " << score << " at " << x;
            }
        }
        EXPECT_EQ(title.substr(title.find_first_not_of(' '), 5), "SCORE") << score;
        extent(line, first, last);
        // The column where the box would start, centred three quarters across.
        const int centred = (3 * columns()) / 4 - static_cast<int>(box.length()) / 2;
        const int boxStart = centred > rightWall() ? centred : rightWall() + 1;
        if (boxStart + static_cast<int>(box.length()) <= columns() - 1) {
            EXPECT_EQ(line.substr(boxStart, box.length()), box) << "score " << score;
            EXPECT_EQ(first, boxStart) << "score " << score << ": moved only as far as the wall needs";
        } else {
            EXPECT_EQ(line.find('|'), std::string::npos) << "score " << score << ": '" << line << "'";
            if (rightWall() + 1 + static_cast<int>(number.length()) <= columns() - 1)
                EXPECT_EQ(line.substr(first, last - first + 1), number) << "score " << score;
            else
                EXPECT_EQ(first, -1) << "score " << score << ": a number with no room is left out, not cut";
        }
        nextFrame();
    }
}

// Character powers are set directly; the timer decides the seconds.
TEST_P(PointsLayoutTest, PowerLineNamesProtectionAndDoublingWithTheirSeconds) {
    struct Case {
        int power;
        int timer;
        bool doubling;
        const char *words;
        // What a screen too narrow for the words shows, if it has room.
        const char *alone;
        int firstColour;
    };
    // The shield lasts 310 - timer steps, super 300 - timer; the double rate
    // has 300 steps from the one that begins it.
    const Case cases[] = {
        {POWER_NONE, 0, false, "", "", 0},
        {POWER_DOUBLE_SCORE, 0, false, "", "", 0},
        {POWER_SHIELD, 100, false, "SHIELD 7", "", 2},
        {POWER_SHIELD, 280, false, "SHIELD 1", "", 2},
        {POWER_SHIELD, 279, false, "SHIELD 2", "", 2},
        {POWER_SUPER, 180, false, "SUPER 4", "", 5},
        {POWER_NONE, 0, true, "SCORE x2 10", "", 3},
        {POWER_DOUBLE_SCORE, 0, true, "SCORE x2 10", "", 3},
        {POWER_SHIELD, 100, true, "SHIELD 7  SCORE x2 10", "SHIELD 7", 2},
        {POWER_SUPER, 180, true, "SUPER 4  SCORE x2 10", "SUPER 4", 5},
    };
    Character *player = new Character;
    for (const Case &c : cases) {
        player->setPower(c.power);
        player->setPowerTimer(c.timer);
        GameManager::getInstance().setGameStep(c.doubling ? 15 : 30);
        if (c.doubling)
            points->eventHandler(&step);
        const std::string row = drawnRow(11);
        int first = 0;
        int last = 0;
        extent(row, first, last);
        const std::string shown = first < 0 ? "" : row.substr(first, last - first + 1);
        const std::string words = c.words;
        const std::string alone = c.alone;
        const int room = columns() - 2 - rightWall();
        // Narrow: the protection alone, or nothing where even that has no room.
        const std::string expected = static_cast<int>(words.length()) <= room   ? words
                                     : static_cast<int>(alone.length()) <= room ? alone
                                                                                : "";
        EXPECT_EQ(shown, expected) << "power " << c.power << ", timer " << c.timer;
        if (first >= 0) {
            EXPECT_GE(first, rightWall() + 1) << words;
            EXPECT_LE(last, columns() - 2) << words;
            EXPECT_EQ(TestTerminal::pairAt(first, 11), c.firstColour) << words;
            EXPECT_TRUE(TestTerminal::boldAt(first, 11)) << words;
            const bool doublingShown = shown.find("SCORE x2") != std::string::npos;
            EXPECT_EQ(TestTerminal::pairAt(last, 11), doublingShown ? 3 : c.firstColour) << words;
        }
        nextFrame();
        // Back to the normal rate for the next case.
        while (points->getBonusFrames() > 0)
            points->eventHandler(&step);
        GameManager::getInstance().setGameStep(30);
    }
}

} // namespace
