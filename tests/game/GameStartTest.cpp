// The title screen: its banner table, its layout on the real window, the keys
// it acts on and what "p" leaves in the world.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EventKeyboard.h"
#include "FileText.h"
#include "GameManager.h"
#include "GameStart.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "ObjectFactory.h"
#include "ObjectListIterator.h"
#include "PlayControls.h"
#include "Points.h"
#include "ScreenFixture.h"
#include "StepEvent.h"
#include "TestTerminal.h"
#include "WallManager.h"
#include "WorldManager.h"

namespace {

// Builds a title on a screen 80 columns wide, hands it keys and events, and checks the return
// value, the log, the world's object counts and the cells drawn. Most key tests call the title's
// handler directly; the backlog test sends keys through curses and the InputManager instead.
// Starting play adds the new objects at once but only marks the title, so it stays in the world
// until the next update. The managers are singletons shared by the tests, so loops that try
// several keys reset them on each pass.
const char kPrompt[] = "Press P to Play, Press Q to Quit";

int countOf(const std::string &text, const std::string &record) {
    int count = 0;
    // The search resumes one character after the last match, so overlapping matches count
    // separately.
    for (size_t at = text.find(record); at != std::string::npos; at = text.find(record, at + 1))
        count++;
    return count;
}

// Calls the handler directly, past the InputManager, and returns its result: 1 for a key the title
// took, even one that does nothing.
int keyOn(GameStart *title, int key) {
    EventKeyboard keyboard;
    keyboard.setType(KEYBOARD_EVENT);
    keyboard.setKey(key);
    return title->eventHandler(&keyboard);
}

// The other tests here draw what getBannerRow gives: it is held to the
// expected art, which the end-to-end title test reads too.
TEST(GameStartBannerTest, SevenRowsOfSixtyOutlineCharacters) {
    ASSERT_EQ(GameStart::getBannerRowCount(), 7);
    const std::vector<std::string> expected = testDataLines("title-banner.txt");
    // Stops here on a wrong count, since the loop indexes expected by row.
    ASSERT_EQ(expected.size(), 7u);
    for (int row = 0; row < 7; row++) {
        const std::string text = GameStart::getBannerRow(row);
        EXPECT_EQ(text.length(), 60u) << "row " << row;
        EXPECT_EQ(text.find_first_not_of("/\\:_ "), std::string::npos) << "row " << row << ": " << text;
        EXPECT_EQ(text, expected[row]) << "row " << row;
    }
    // Row 7 is one past the last: it gives an empty string, not an error.
    EXPECT_EQ(GameStart::getBannerRow(7), "");
}

class GameStartTest : public ScreenFixture {
protected:
    void SetUp() override {
        // The base set-up must come first, because openScreen works on what it prepares.
        ScreenFixture::SetUp();
        openScreen(80);
    }
};

TEST_F(GameStartTest, StandsInTheMiddleAndListensToTheKeyboard) {
    GameStart *title = new GameStart;
    EXPECT_EQ(title->getType(), "GameStart");
    EXPECT_EQ(title->getPosition().getX(), 40);
    EXPECT_EQ(title->getPosition().getY(), 12);
    EXPECT_EQ(title->getInterestCount(), 1);
    EXPECT_EQ(countOf(dir.readLog(), "InputManager---register"), 1);
}

TEST_F(GameStartTest, OpenedItListensAndTheGameGoesOn) {
    std::string why;
    EXPECT_EQ(GameStart::open(why), 0);
    EXPECT_EQ(why, "");
    EXPECT_EQ(InputManager::getInstance().getEventCount(), 1);
    EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 1);
    EXPECT_FALSE(GameManager::getInstance().getGameOver());
}

TEST_F(GameStartTest, DrawsBannerAndPromptCentredInBoldRed) {
    new GameStart;
    WorldManager::getInstance().draw();
    for (int row = 0; row < 7; row++) {
        // The title stands at row 12 and the seven banner rows are centred on it, so they run from
        // 9 to 15. Sixty characters on 80 columns leave ten blank on each side.
        const int y = 9 + row;
        const std::string expected = std::string(10, ' ') + GameStart::getBannerRow(row) + std::string(10, ' ');
        EXPECT_EQ(TestTerminal::rowText(y), expected) << "row " << y;
        // The blanks of the banner are drawn too, so every one of its cells is red.
        for (int x = 10; x < 70; x++) {
            EXPECT_EQ(TestTerminal::pairAt(x, y), 1) << "at " << x << "," << y;
            EXPECT_TRUE(TestTerminal::boldAt(x, y)) << "at " << x << "," << y;
        }
        // Columns 9 and 70 are the first ones outside the banner, so the red must stop exactly at
        // its edges.
        EXPECT_EQ(TestTerminal::pairAt(9, y), 0) << "row " << y;
        EXPECT_EQ(TestTerminal::pairAt(70, y), 0) << "row " << y;
    }
    EXPECT_EQ(TestTerminal::rowText(16), std::string(80, ' '));
    // The prompt is 32 characters long, so (80 - 32) / 2 = 24 blanks stand on each side. Its row
    // is five below the centre: 12 + 5 = 17.
    EXPECT_EQ(TestTerminal::rowText(17), std::string(24, ' ') + kPrompt + std::string(24, ' '));
    for (int x = 24; x < 56; x++) {
        EXPECT_EQ(TestTerminal::pairAt(x, 17), 1) << "prompt at " << x;
        EXPECT_TRUE(TestTerminal::boldAt(x, 17)) << "prompt at " << x;
    }
    // Row 23 holds the key line, which has its own tests.
    for (int y : {0, 8, 18, 19, 22})
        EXPECT_EQ(TestTerminal::rowText(y), std::string(80, ' ')) << "row " << y;
}

TEST_F(GameStartTest, OtherKeysAndEventsAreLoggedAndIgnored) {
    // Capital H is among the ignored keys although h opens the help page.
    GameStart *title = new GameStart;
    for (int key : {'x', 'H', 'a', ' '})
        EXPECT_EQ(keyOn(title, key), 1) << "key " << key;
    StepEvent step;
    // A step returns 0, unlike the ignored keys, which return 1.
    EXPECT_EQ(title->eventHandler(&step), 0);
    EXPECT_EQ(countOf(dir.readLog(), "GAMESTART HAS BEEN CREATED"), 5);
    EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 1);
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 0);
    EXPECT_FALSE(GameManager::getInstance().getGameOver());
}

TEST_F(GameStartTest, PStartsWallsFactoryAndScoreInThatOrderAndRemovesTheTitle) {
    GameStart *title = new GameStart;
    EXPECT_EQ(keyOn(title, 'p'), 1);
    EXPECT_EQ(countOf(dir.readLog(), "GAMESTART HAS BEEN CREATED"), 1);
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 1);
    // The list is taken before the update, so the title still stands first, followed by the four
    // objects of play in the order they were added.
    ObjectList all = WorldManager::getInstance().getAllObjects();
    ObjectListIterator it(&all);
    // Five is the title plus four new objects. A shorter list must stop the test before the
    // iterator walks it.
    ASSERT_EQ(all.getCount(), 5);
    EXPECT_EQ(it.currentObject(), title);
    it.next();
    EXPECT_NE(dynamic_cast<WallManager *>(it.currentObject()), nullptr);
    it.next();
    EXPECT_NE(dynamic_cast<ObjectFactory *>(it.currentObject()), nullptr);
    it.next();
    EXPECT_NE(dynamic_cast<Points *>(it.currentObject()), nullptr);
    it.next();
    EXPECT_NE(dynamic_cast<PlayControls *>(it.currentObject()), nullptr);

    // The next frame deletes the title before anything is drawn.
    WorldManager::getInstance().update();
    WorldManager::getInstance().draw();
    EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 4);
    // Of the title's rows only the middle one shows anything: the countdown
    // to the character.
    for (int y = 11; y <= 17; y++) {
        if (y != 12) {
            EXPECT_EQ(TestTerminal::rowText(y), std::string(80, ' ')) << "row " << y;
        }
    }
    // The text is 13 characters long: 33 blanks before it and 34 after fill the 80 columns.
    EXPECT_EQ(TestTerminal::rowText(12), std::string(33, ' ') + "Get ready: 10" + std::string(34, ' '));
    // Row 9 held the top of the banner. It is searched only for a run of underscores and is not
    // required to be blank.
    EXPECT_EQ(TestTerminal::rowText(9).find("__"), std::string::npos) << TestTerminal::rowText(9);
}

TEST_F(GameStartTest, QAndCapitalQEndTheGame) {
    for (int key : {'q', 'Q'}) {
        // Lowers the game-over flag the previous key raised, or the second key would pass without
        // doing anything.
        GameManager::getInstance().reset();
        GameStart *title = new GameStart;
        EXPECT_EQ(keyOn(title, key), 1);
        EXPECT_TRUE(GameManager::getInstance().getGameOver()) << "key " << key;
        EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 1) << "key " << key;
        // Quitting leaves the title in the world unmarked, so it is deleted here to keep the next
        // pass at one object.
        delete title;
    }
}

TEST_F(GameStartTest, CapitalPStartsTheGameAsPDoes) {
    GameStart *title = new GameStart;
    EXPECT_EQ(keyOn(title, 'P'), 1);
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 1);
    EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 5);
    WorldManager::getInstance().update();
    EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 4);
}

// A paste or a held key queues more keys than the frames can take, and the
// oldest are dropped; play and quit must act all the same.
TEST_F(GameStartTest, PlayAndQuitActWhateverIsQueuedBehindThem) {
    for (int key : {'p', 'P', 'q', 'Q'}) {
        // Each pass needs a world without marked objects and a lowered game-over flag, as either
        // one left behind would look like the key had acted.
        WorldManager::getInstance().reset();
        GameManager::getInstance().reset();
        InputManager::getInstance().reset();
        new GameStart;
        for (int i = 0; i < 2 * INPUT_BACKLOG; i++)
            ASSERT_EQ(ungetch('x'), OK);
        // ungetch works as a stack: the key pushed last is read first, with all the x keys queued
        // behind it.
        ASSERT_EQ(ungetch(key), OK);
        InputManager::getInstance().getInput();
        // Quit shows as game over, play as the one marked title; either counts as the key having
        // acted.
        const bool acted =
            GameManager::getInstance().getGameOver() || WorldManager::getInstance().getMarkedCount() == 1;
        EXPECT_TRUE(acted) << "key " << static_cast<char>(key);
    }
    InputManager::getInstance().reset();
}

TEST(GameStartNarrowTest, BannerIsClippedLeftOfColumnZero) {
    TempWorkDir dir;
    TestTerminal term(50, 12);
    LogManager::getInstance().startUp(true);
    ASSERT_TRUE(term.startScreen());
    // Centre (25, 6): the banner starts at column -5, the prompt at 9.
    new GameStart;
    WorldManager::getInstance().draw();
    for (int row = 0; row < 7; row++) {
        const int y = 3 + row;
        // The banner spans columns -5 to 54 of a screen 50 wide, so five characters are lost at
        // each end and characters 5 to 54 remain.
        EXPECT_EQ(TestTerminal::rowText(y), GameStart::getBannerRow(row).substr(5, 50)) << "row " << y;
    }
    // Row 6 + 5 = 11 is the last of the twelve rows, so no row is left under the prompt for a key
    // line.
    EXPECT_EQ(TestTerminal::rowText(11), std::string(9, ' ') + kPrompt + std::string(9, ' '));
}

} // namespace
