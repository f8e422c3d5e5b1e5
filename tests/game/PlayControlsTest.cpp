// Pause and quit in play: the title's own "p" does not pause the game it
// starts; "p" pauses and resumes; "q" ends the game in every phase of play
// with one shut-down; the character takes no key while paused.
#include <string>
#include <vector>

#include <curses.h>
#include <gtest/gtest.h>

#include "Character.h"
#include "GameManager.h"
#include "GameStart.h"
#include "LogManager.h"
#include "LogRecords.h"
#include "PlayControls.h"
#include "PlayFixture.h"
#include "StepEvent.h"

namespace {

using PlayControlsTest = PlayFixture;

// Steps a fresh character until it rests on the left wall.
Character *restingCharacter() {
    Character *character = new Character;
    for (int i = 0; i < 30 && character->getState() != ON_WALL; i++)
        character->step();
    return character;
}

} // namespace

TEST_F(PlayControlsTest, TheTitlesPStartsTheGameWithoutPausingIt) {
    GameManager &game = GameManager::getInstance();
    new GameStart;
    press('p');
    EXPECT_FALSE(game.isPaused()) << "the key that started the game paused it";
    deliverStep();
    press('p');
    EXPECT_TRUE(game.isPaused());
    press('x');
    press(KEY_LEFT);
    EXPECT_TRUE(game.isPaused());
    press('p');
    EXPECT_FALSE(game.isPaused());
    const std::vector<std::string> log = records();
    EXPECT_EQ(1, countMessage(log, "Game paused"));
    EXPECT_EQ(1, countMessage(log, "Game resumed"));
}

TEST_F(PlayControlsTest, QEndsTheGameInEveryPhaseWithOneShutDown) {
    enum Phase { BEFORE_THE_CHARACTER, WITH_THE_CHARACTER, PAUSED, GAME_OVER_BANNER };
    const struct {
        Phase phase;
        const char *name;
    } phases[] = {
        {BEFORE_THE_CHARACTER, "before the character"},
        {WITH_THE_CHARACTER, "with the character"},
        {PAUSED, "paused, with the character"},
        {GAME_OVER_BANNER, "under the game-over banner"},
    };
    for (const auto &p : phases) {
        // Each phase a run of its own, with its own log.
        LogManager::getInstance().shutDown();
        TempWorkDir run;
        GameManager &game = GameManager::getInstance();
        ASSERT_EQ(0, game.startUp()) << p.name;
        new PlayControls;
        deliverStep();
        if (p.phase != BEFORE_THE_CHARACTER) {
            Character *character = restingCharacter();
            // Gone, the character leaves the banner behind.
            if (p.phase == GAME_OVER_BANNER)
                delete character;
        }
        if (p.phase == PAUSED)
            press('p');
        press('q');
        EXPECT_TRUE(game.getGameOver()) << p.name;
        const std::vector<std::string> log = logMessages(run.readLog());
        ASSERT_FALSE(log.empty()) << p.name;
        EXPECT_EQ(1, countMessage(log, "Shutting down everyting")) << p.name;
        EXPECT_EQ(1, countMessage(log, "LogManger ended.")) << p.name;
        EXPECT_EQ("LogManger ended.", log.back()) << p.name;
        // The screen is freed at the shut-down; the terminal's own modes tell.
        const termios modes = term->modes();
        EXPECT_TRUE((modes.c_lflag & ECHO) != 0 && (modes.c_lflag & ICANON) != 0)
            << p.name << ": the terminal was not given back";
        game.setPaused(false);
        emptyWorld();
    }
}

TEST_F(PlayControlsTest, TheCharacterTakesNoKeyWhilePaused) {
    new PlayControls;
    deliverStep();
    Character *character = restingCharacter();
    ASSERT_EQ(ON_WALL, character->getState());
    press('p');
    for (int key : {KEY_RIGHT, KEY_UP, int('z'), int('c')})
        press(key);
    EXPECT_EQ(ON_WALL, character->getState());
    EXPECT_EQ(POWER_NONE, character->getPower());
    EXPECT_EQ(0, character->getKeyCombo());
    press('p');
    press(KEY_RIGHT);
    EXPECT_EQ(JUMPING, character->getState());
}

TEST_F(PlayControlsTest, CapitalPPausesAndCapitalQQuitsInPlay) {
    GameManager &game = GameManager::getInstance();
    new PlayControls;
    deliverStep();
    press('P');
    EXPECT_TRUE(game.isPaused());
    press('P');
    EXPECT_FALSE(game.isPaused());
    press('Q');
    EXPECT_TRUE(game.getGameOver());
}

// The pause line is shown whole or shortened to whole words, never cut by
// the screen's edge.
TEST_F(PlayControlsTest, ThePauseLineFitsTheScreenInWholeWords) {
    const struct {
        int columns;
        const char *line;
    } cases[] = {{80, "PAUSED - p to resume, q to quit"}, {31, "PAUSED - p to resume, q to quit"},
                 {30, "PAUSED - p resume, q quit"},       {25, "PAUSED - p resume, q quit"},
                 {24, "PAUSED"},                          {6, "PAUSED"},
                 {5, ""}};
    for (const auto &c : cases) {
        useScreen(c.columns, 12);
        new PlayControls;
        GameManager &game = GameManager::getInstance();
        game.setPaused(true);
        game.runFrame(step);
        // As the terminal shows it: the swap has erased the buffer.
        std::string row;
        for (int x = 0; x < c.columns; x++)
            row += static_cast<char>(mvwinch(curscr, 6, x) & A_CHARTEXT);
        const size_t first = row.find_first_not_of(' ');
        const std::string shown =
            first == std::string::npos ? "" : row.substr(first, row.find_last_not_of(' ') - first + 1);
        EXPECT_EQ(shown, c.line) << c.columns << " columns";
        game.setPaused(false);
        emptyWorld();
    }
}

// However many frames have passed, a key reaches the controls once.
TEST_F(PlayControlsTest, AKeyIsTakenOnceHoweverManyFramesHavePassed) {
    GameManager &game = GameManager::getInstance();
    new PlayControls;
    for (int frame = 0; frame < 4; frame++)
        deliverStep();
    press('p');
    EXPECT_TRUE(game.isPaused());
    EXPECT_EQ(1, countMessage(records(), "Game paused"));
}
