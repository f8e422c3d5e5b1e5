// The final score under the game-over banner, or above it where the banner
// leaves no row, at several terminal sizes; the score it tells is the one
// the game ends with.
#include <fstream>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "BestScorePath.h"
#include "EventStep.h"
#include "GameManager.h"
#include "GameOver.h"
#include "GraphicsManager.h"
#include "Points.h"
#include "PlayFixture.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

struct Layout {
    int columns;
    int rows;
    int lineRow; // -1: no room
};

class FinalLineTest : public PlayFixture, public ::testing::WithParamInterface<Layout> {
protected:
    int screenColumns() const override { return GetParam().columns; }
    int screenRows() const override { return GetParam().rows; }

    static void storeBest(int best) {
        const std::string path = BestScorePath::defaultPath();
        const std::string directory = path.substr(0, path.rfind('/'));
        mkdir(directory.substr(0, directory.rfind('/')).c_str(), 0700);
        mkdir(directory.c_str(), 0700);
        std::ofstream(path) << best << "\n";
    }

    // Row y as drawn by the world, trimmed.
    static std::string shownOn(int y) {
        const std::string text = TestTerminal::rowText(y);
        const size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
    }
};

INSTANTIATE_TEST_SUITE_P(Sizes, FinalLineTest,
                         // 26 and 25: exactly as wide as the longest line and the next.
                         ::testing::Values(Layout{80, 24, 16}, Layout{26, 24, 16}, Layout{25, 24, 16},
                                           Layout{120, 40, 24}, Layout{40, 12, 10},
                                           Layout{80, 11, 9}, Layout{80, 8, 0}, Layout{80, 7, -1}),
                         [](const ::testing::TestParamInfo<Layout> &info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

// Ten frames into the eighth point, so a point still comes while the banner
// shows: the line tells it from the first frame on.
TEST_P(FinalLineTest, TellsTheScoreTheGameEndsWithAndTheBest) {
    struct Case {
        int stored; // -1: none
        const char *line;
    };
    const Case cases[] = {{-1, "Final score: 8   New best!"},
                          {60, "Final score: 8   Best: 60"},
                          {8, "Final score: 8   Best: 8"},
                          {5, "Final score: 8   New best!"}};
    for (const Case &c : cases) {
        if (c.stored >= 0)
            storeBest(c.stored);
        Points *points = new Points;
        for (int i = 0; i < 7 * 30 + 10; i++)
            points->step();
        GameOver *over = new GameOver;
        const std::string full = c.line;
        const std::string expected =
            static_cast<int>(full.length()) <= GetParam().columns ? full : full.substr(0, full.find("   "));
        for (int frame = 0; !GameManager::getInstance().getGameOver(); frame++) {
            WorldManager::getInstance().draw();
            GameManager::getInstance().drawOverlays();
            if (GetParam().lineRow >= 0) {
                ASSERT_EQ(shownOn(GetParam().lineRow), expected) << "frame " << frame;
                const int x = GetParam().columns / 2 - static_cast<int>(expected.length()) / 2;
                EXPECT_EQ(TestTerminal::pairAt(x, GetParam().lineRow), 3);
                EXPECT_TRUE(TestTerminal::boldAt(x, GetParam().lineRow));
            }
            for (int y = 0; y < GetParam().rows; y++) {
                if (y != GetParam().lineRow) {
                    ASSERT_EQ(TestTerminal::rowText(y).find("Final score"), std::string::npos) << "row " << y;
                }
            }
            GraphicsManager::getInstance().swapBuffers();
            points->eventHandler(&step);
            over->eventHandler(&step);
        }
        EXPECT_EQ(points->getScore(), 8) << "the score the game ended with";
        WorldManager &world = WorldManager::getInstance();
        world.markForDelete(points);
        world.update();
        world.reset();
        GameManager::getInstance().setGameStep(30);
        GameManager::getInstance().reset();
        GameManager::getInstance().setGameStep(30);
    }
}

// The double rate ends ten frames into the banner: the score told from the
// first frame is the one the game ends with, not one earned at double rate
// all the way.
class DoubleRateFinalLineTest : public PlayFixture {};

TEST_F(DoubleRateFinalLineTest, TheRateEndingDuringTheBannerIsInTheFinalScore) {
    GameManager &game = GameManager::getInstance();
    Points *points = new Points;
    game.setGameStep(15);
    for (int i = 0; i < 290; i++)
        points->eventHandler(&step);
    GameOver *over = new GameOver;
    std::vector<std::string> told;
    while (!game.getGameOver()) {
        const std::string line = over->getFinalLine();
        told.push_back(line.substr(0, line.find("   ")));
        points->eventHandler(&step);
        over->eventHandler(&step);
    }
    EXPECT_EQ(game.getGameStep(), 30) << "the double rate ended during the banner";
    const std::string ended = "Final score: " + std::to_string(points->getScore());
    ASSERT_EQ(told.size(), 30u);
    for (size_t frame = 0; frame < told.size(); frame++)
        EXPECT_EQ(told[frame], ended) << "frame " << frame;
    // 19 points and 5 frames at double rate, 11 more there, then 19 at 30.
    EXPECT_EQ(points->getScore(), 20);
}

// The save comes after the banner; every frame the line promises a new best
// only where the save would meet no lock of another process now, so a lock
// taken or let go during the banner shows from the next frame.
class LockedBestFinalLineTest : public PlayFixture {};

TEST_F(LockedBestFinalLineTest, NoNewBestIsPromisedWhileAnotherProcessHoldsTheLock) {
    const std::string path = BestScorePath::defaultPath();
    const std::string directory = path.substr(0, path.rfind('/'));
    mkdir(directory.substr(0, directory.rfind('/')).c_str(), 0700);
    mkdir(directory.c_str(), 0700);
    std::ofstream(path) << 5 << "\n";
    Points *points = new Points;
    for (int i = 0; i < 7 * 30 + 10; i++)
        points->step();
    const int other = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(0, flock(other, LOCK_EX | LOCK_NB));
    GameOver *over = new GameOver;
    EXPECT_EQ(over->getFinalLine(), "Final score: 8") << "a new best promised behind another's lock";
    close(other);
    over->eventHandler(&step);
    EXPECT_EQ(over->getFinalLine(), "Final score: 8   New best!") << "the lock let go";
    const int again = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(0, flock(again, LOCK_EX | LOCK_NB));
    over->eventHandler(&step);
    EXPECT_EQ(over->getFinalLine(), "Final score: 8") << "a lock taken during the banner";
    close(again);
}

// On the narrowest screen a score too long for the row is left out whole,
// as the score box leaves it: a cut number would tell a wrong score.
class NarrowFinalLineTest : public PlayFixture {
protected:
    int screenColumns() const override { return 20; }
};

TEST_F(NarrowFinalLineTest, AScoreTooLongForTheRowIsLeftOutNotCut) {
    const struct {
        int score;
        const char *shown; // with the point the banner's frames still earn; nullptr: no line
    } cases[] = {{1234, "Final score: 1235"}, {2147483000, nullptr}};
    for (const auto &c : cases) {
        Points *points = new Points;
        points->setScore(c.score);
        new GameOver;
        WorldManager::getInstance().draw();
        GameManager::getInstance().drawOverlays();
        bool found = false;
        for (int y = 0; y < 24; y++) {
            const std::string row = TestTerminal::rowText(y);
            if (row.find("Final score") == std::string::npos)
                continue;
            found = true;
            ASSERT_NE(c.shown, nullptr) << "row " << y << ": " << row;
            EXPECT_NE(row.find(c.shown), std::string::npos) << "row " << y << ": " << row;
        }
        EXPECT_EQ(found, c.shown != nullptr) << c.score;
        GraphicsManager::getInstance().swapBuffers();
        WorldManager::getInstance().reset();
    }
}

} // namespace
