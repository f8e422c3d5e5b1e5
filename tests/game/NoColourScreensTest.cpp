// Every screen of the game read back from the real window with NO_COLOR set:
// the title, the how-to-play page, play with a shield, the double rate, a
// token, the countdown and the height marker, and the game-over banner with
// its final line. Not one cell keeps a colour pair; every drawn cell is
// still bold. The same screens with colour on show that the check can see
// colour at all.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Character.h"
#include "EventKeyboard.h"
#include "GameManager.h"
#include "GameOver.h"
#include "GameStart.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "ObjectFactory.h"
#include "Points.h"
#include "PowerUp.h"
#include "ScreenFixture.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

const int kColumns = 80;
const int kRows = 24;

class NoColourScreensTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        const char *value = getenv("NO_COLOR");
        hadNoColour = value != nullptr;
        savedNoColour = hadNoColour ? value : "";
        savedGameStep = GameManager::getInstance().getGameStep();
    }
    void TearDown() override {
        WorldManager::getInstance().reset();
        GameManager::getInstance().setGameStep(savedGameStep);
        if (hadNoColour)
            setenv("NO_COLOR", savedNoColour.c_str(), 1);
        else
            unsetenv("NO_COLOR");
    }

    static void press(int key) {
        EventKeyboard keyboard;
        keyboard.setType(KEYBOARD_EVENT);
        keyboard.setKey(key);
        InputManager::getInstance().onEvent(&keyboard);
    }

    // Draws the screen on a fresh screen, colour as asked, and counts its
    // drawn cells, those in a colour pair and those not bold.
    struct Count {
        int drawn = 0;
        int coloured = 0;
        int plain = 0;
        std::string text;
    };
    Count drawAndCount(bool colour, const std::function<void()> &build) {
        if (colour)
            unsetenv("NO_COLOR");
        else
            setenv("NO_COLOR", "1", 1);
        openScreen(kColumns, kRows);
        build();
        WorldManager::getInstance().draw();
        GameManager::getInstance().drawOverlays();
        Count count;
        for (int y = 0; y < kRows; y++)
            count.text += TestTerminal::rowText(y) + "\n";
        for (int y = 0; y < kRows; y++)
            for (int x = 0; x < kColumns; x++) {
                if (TestTerminal::pairAt(x, y) != 0)
                    count.coloured++;
                if (TestTerminal::glyphAt(x, y) == ' ')
                    continue;
                count.drawn++;
                if (!TestTerminal::boldAt(x, y))
                    count.plain++;
            }
        WorldManager::getInstance().reset();
        GameManager::getInstance().setGameStep(30);
        return count;
    }

    bool hadNoColour = false;
    std::string savedNoColour;
    int savedGameStep = 0;
};

TEST_F(NoColourScreensTest, EveryScreenIsBoldWithoutAColourPairInAnyCell) {
    const struct {
        const char *name;
        std::vector<std::string> shown;
        std::function<void()> build;
    } screens[] = {
        {"the title", {"Press P to Play", "arrows leap"}, [] { new GameStart; }},
        {"the how-to-play page",
         {"VORKAN: how to play", "shield"},
         [] {
             new GameStart;
             press('h');
         }},
        {"play",
         {"Get ready", "SHIELD", "SCORE x2", "^12", "|X|"},
         [] {
             (new ObjectFactory)->setTimer(-100);
             Points *points = new Points;
             GameManager::getInstance().setGameStep(15);
             points->step();
             Character *player = new Character;
             player->setPower(POWER_SHIELD);
             // Its kind is a random pick: with this seed, the shield's "X".
             srandom(1);
             (new PowerUp)->setPosition(Position(40, 6));
             // Above the screen: the marker stands in for it.
             player->setPosition(Position(30, -12));
         }},
        {"game over",
         {"Final score: 1", "___"},
         [] {
             new Points;
             new GameOver;
         }},
    };
    for (const auto &screen : screens) {
        const Count withColour = drawAndCount(true, screen.build);
        EXPECT_GT(withColour.coloured, 0) << screen.name << ": nothing coloured even with colour on";
        const Count without = drawAndCount(false, screen.build);
        EXPECT_GT(without.drawn, 20) << screen.name;
        EXPECT_EQ(without.drawn, withColour.drawn) << screen.name << ": the same cells, colour or not";
        EXPECT_EQ(without.coloured, 0) << screen.name;
        EXPECT_EQ(without.plain, 0) << screen.name << ": cells not bold";
        for (const std::string &text : screen.shown)
            EXPECT_NE(without.text.find(text), std::string::npos) << screen.name << ": no '" << text << "' in\n"
                                                                  << without.text;
    }
}

} // namespace
