// The score display: the point rate at either game step, the double-rate
// phase and its colour, and where the score is drawn.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "Event.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "Points.h"
#include "PlayFixture.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

// Feeds steps straight to a score display, so that only its own counting moves on, and reads the
// result from its getters or from the drawn screen.
class PointsTest : public PlayFixture {
protected:
    void steps(Points *points, int count) {
        for (int i = 0; i < count; i++)
            points->eventHandler(&step);
    }

    // The colour of the score as the next frame draws it.
    static int drawnColour() {
        WorldManager::getInstance().draw();
        // Column 58 of row 9 holds the S of "SCORE" on the 80 column screen. The colour has to be
        // read before the swap, which erases the buffer.
        const int colour = TestTerminal::pairAt(58, 9);
        GraphicsManager::getInstance().swapBuffers();
        return colour;
    }
};

TEST_F(PointsTest, EarnsAPointEveryGameStepFrames) {
    struct Case {
        int gameStep;
        int steps;
        int score;
    };
    const Case cases[] = {{30, 29, 0}, {30, 30, 1}, {30, 59, 1}, {30, 60, 2}, {15, 14, 0}, {15, 15, 1}, {15, 45, 3}};
    for (const Case &c : cases) {
        GameManager::getInstance().setGameStep(c.gameStep);
        Points *points = new Points;
        steps(points, c.steps);
        EXPECT_EQ(points->getScore(), c.score) << "step " << c.gameStep << ", " << c.steps << " frames";
        // The object goes at the world's update, not at the mark, so both calls are needed before
        // the next case adds its own display.
        WorldManager::getInstance().markForDelete(points);
        WorldManager::getInstance().update();
    }
}

TEST_F(PointsTest, APointDueAtTheFasterRateComesWithTheNextStep) {
    Points *points = new Points;
    // Twenty frames are already more than 15 when the rate changes. The point must come on the
    // 21st step; a test for exactly 15 frames would have missed it.
    steps(points, 20);
    GameManager::getInstance().setGameStep(15);
    steps(points, 1);
    EXPECT_EQ(points->getScore(), 1);
}

TEST_F(PointsTest, DoubleRateLastsThreeHundredFramesAndShowsYellow) {
    GameManager &game = GameManager::getInstance();
    Points *points = new Points;
    steps(points, 10);
    EXPECT_EQ(drawnColour(), 7);
    game.setGameStep(15);
    steps(points, 1);
    EXPECT_EQ(points->getBonusFrames(), 1);
    EXPECT_EQ(drawnColour(), 3);
    steps(points, 149);
    // A second double-score power-up does not prolong the phase.
    game.setGameStep(15);
    // The count goes on to 300 instead of starting again at the second setting of 15. The phase is
    // still on at 300, and only the step after that ends it and puts the game step back to 30.
    steps(points, 150);
    EXPECT_EQ(points->getBonusFrames(), 300);
    EXPECT_EQ(game.getGameStep(), 15);
    EXPECT_EQ(drawnColour(), 3);
    steps(points, 1);
    EXPECT_EQ(points->getBonusFrames(), 0);
    EXPECT_EQ(game.getGameStep(), 30);
    EXPECT_EQ(drawnColour(), 7);
    steps(points, 1);
    EXPECT_EQ(points->getBonusFrames(), 0);
    // 10 frames at 30, then 301 steps at 15 (the point of the 301st at 15
    // included), then 1 at 30.
    EXPECT_EQ(points->getScore(), 20);
}

// Every second of the double rate is shown for 30 frames, counting down to
// "SCORE x2 1" for its last 30, never "SCORE x2 0"; the frame after its
// end shows no power line.
TEST_F(PointsTest, ThePowerLineCountsTheDoubleRateDownToItsLastSecond) {
    GameManager &game = GameManager::getInstance();
    Points *points = new Points;
    game.setGameStep(15);
    // Indexed by the second shown, 1 to 10, with entry 0 unused. The range check in the loop comes
    // before the count, so a wrong number cannot write outside the array.
    int framesOfSecond[11] = {};
    int frames = 0;
    std::string last;
    // The first step starts the phase before anything is drawn, so frames 1 to 300 of it are
    // looked at and the step that ends it leaves the loop. The limit of 400 stops a phase that
    // would not end.
    for (steps(points, 1); game.getGameStep() == 15 && frames < 400; steps(points, 1), frames++) {
        WorldManager::getInstance().draw();
        const std::string row = TestTerminal::rowText(11);
        GraphicsManager::getInstance().swapBuffers();
        const size_t at = row.find("SCORE x2 ");
        ASSERT_NE(at, std::string::npos) << "frame " << frames << ": '" << row << "'";
        const int second = std::stoi(row.substr(at + 9));
        ASSERT_TRUE(second >= 1 && second <= 10) << "frame " << frames << ": '" << row << "'";
        framesOfSecond[second]++;
        last = row.substr(at, row.find_last_not_of(' ') - at + 1);
    }
    EXPECT_EQ(frames, 300);
    for (int second = 1; second <= 10; second++)
        EXPECT_EQ(framesOfSecond[second], 30) << "second " << second;
    EXPECT_EQ(last, "SCORE x2 1");
    WorldManager::getInstance().draw();
    EXPECT_EQ(TestTerminal::rowText(11).find_first_not_of(' '), std::string::npos) << TestTerminal::rowText(11);
}

// The score told ahead (the game-over banner's) must be the one the steps
// then earn, also when the double rate ends, or ends late, on the way.
TEST_F(PointsTest, ScoreToldAheadIsTheScoreTheStepsEarnAcrossTheEndOfTheDoubleRate) {
    GameManager &game = GameManager::getInstance();
    // 300 is the last step before the one that ends the phase, and 0 sets the faster rate without
    // a step having counted it yet. From 290, looking 10, 11 and 12 steps ahead stops before, on
    // and after the ending step.
    const int doubledSteps[] = {-1, 0, 150, 280, 290, 299, 300};   // -1: never doubled
    const int ahead[] = {1, 10, 11, 12, 30, 45};
    for (const int doubled : doubledSteps) {
        for (const int n : ahead) {
            // A case may stop in the middle of the double rate, so the normal rate is set again
            // before the next display is made.
            game.setGameStep(30);
            Points *points = new Points;
            steps(points, 7);
            if (doubled >= 0) {
                game.setGameStep(15);
                steps(points, doubled);
            }
            // Asked before the steps are taken. After 300 doubled steps the score is 20 with 7
            // frames towards the next point; 45 more steps bring one point, 21, while staying at
            // 15 would have given 23.
            const int told = points->scoreAfter(n);
            steps(points, n);
            EXPECT_EQ(points->getScore(), told) << doubled << " steps doubled, " << n << " ahead";
            WorldManager::getInstance().markForDelete(points);
            WorldManager::getInstance().update();
        }
    }
}

// The steps left of the double rate, this one's included, are the steps
// that then pass before it ends.
TEST_F(PointsTest, DoubleRateStepsLeftAreTheStepsUntilItEnds) {
    GameManager &game = GameManager::getInstance();
    // The steps left are 301 less the frames counted, as the ending step is included: 300 after
    // the first, 1 after the 300th. 270 and 271 leave 31 and 30, the two sides of the last full
    // second.
    for (const int counted : {1, 150, 270, 271, 299, 300}) {
        game.setGameStep(15);
        Points *points = new Points;
        steps(points, counted);
        ASSERT_EQ(points->getBonusFrames(), counted);
        const int left = points->getBonusStepsLeft();
        int taken = 0;
        while (points->getBonusFrames() > 0 && taken < 400) {
            steps(points, 1);
            taken++;
        }
        EXPECT_EQ(left, taken) << counted << " frames counted";
        EXPECT_EQ(points->getBonusStepsLeft(), 0) << counted << " frames counted";
        WorldManager::getInstance().markForDelete(points);
        WorldManager::getInstance().update();
    }
}

TEST_F(PointsTest, OnlyTheStepCounts) {
    Points *points = new Points;
    Event other;
    for (const std::string &name : {KEYBOARD_EVENT, OUT_EVENT, COLLISION_EVENT}) {
        other.setType(name);
        // Thirty of each would be enough for a point at the normal rate if these events were
        // counted.
        for (int i = 0; i < 30; i++)
            EXPECT_EQ(points->eventHandler(&other), 0) << name;
    }
    EXPECT_EQ(points->getScore(), 0);
    EXPECT_EQ(points->eventHandler(&step), 1);
}

TEST_F(PointsTest, ScoreIsCentredUnderTheTitleThreeQuartersAcross) {
    struct Case {
        int score;
        const char *line;
    };
    const Case cases[] = {{7, "|     7    |"}, {12, "|     12    |"}};
    Points *points = new Points;
    for (const Case &c : cases) {
        // A point falls exactly on every 30th step, leaving no frames over, so 210 steps give 7
        // and 150 more give 12.
        steps(points, (c.score - points->getScore()) * 30);
        ASSERT_EQ(points->getScore(), c.score);
        WorldManager::getInstance().draw();
        const std::string line = c.line;
        EXPECT_EQ(TestTerminal::rowText(9), std::string(58, ' ') + "SCORE" + std::string(17, ' ')) << c.score;
        // Three quarters of 80 is column 60. Half of 12 and half of 13 both come to 6 in whole
        // numbers, so both boxes start at column 54; the title, 5 wide, starts at 58.
        EXPECT_EQ(TestTerminal::rowText(10), std::string(54, ' ') + line + std::string(26 - line.length(), ' '))
            << c.score;
        for (int x = 54; x < 54 + static_cast<int>(line.length()); x++) {
            EXPECT_EQ(TestTerminal::pairAt(x, 10), 7) << "score " << c.score << " at " << x;
            EXPECT_TRUE(TestTerminal::boldAt(x, 10)) << "score " << c.score << " at " << x;
        }
        GraphicsManager::getInstance().swapBuffers();
    }
}

// Needs no screen or world, as the conversion is called without a Points object. The cases include
// zero, a negative number and the largest int.
TEST(PointsNumberTest, FormatsLikeAStream) {
    struct Case {
        int value;
        const char *text;
    };
    const Case cases[] = {{0, "0"}, {7, "7"}, {120, "120"}, {-5, "-5"}, {INT_MAX, "2147483647"}};
    for (const Case &c : cases)
        EXPECT_EQ(Points::NumberToString(c.value), c.text) << c.value;
}

} // namespace
