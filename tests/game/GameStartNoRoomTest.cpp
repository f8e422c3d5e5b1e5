// A title that cannot reserve room to hear its keys: the start is given up
// as a failed start-up is, with the terminal given back and the reason for
// the player. The registries' lists are the engine's only nothrow
// allocations, so this binary refuses those on demand.
#include <string>
#include <vector>

#include <termios.h>

#include <gtest/gtest.h>

#include "GameManager.h"
#include "GameStart.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogRecords.h"
#include "RefusedAllocations.h"
#include "TestTerminal.h"

using refusedAllocations::refused;
using refusedAllocations::refusing;

namespace {

// A list once reserved is kept through every reset, so no test of this
// binary may let the keyboard's be made: each would hide the next one's fault.
TEST(GameStartNoRoom, ATitleThatCannotHearItsKeysEndsTheStartAndGivesTheTerminalBack) {
    TempWorkDir dir;
    TestTerminal term(80, 24);
    GameManager &game = GameManager::getInstance();
    ASSERT_EQ(0, game.startUp());
    std::string why;
    refused = 0;
    refusing = true;
    const int opened = GameStart::open(why);
    refusing = false;
    ASSERT_GT(refused, 0) << "no room was asked for: the keyboard's list was made before";

    EXPECT_EQ(-1, opened);
    EXPECT_EQ("the title screen could not be set up: out of memory", why);
    EXPECT_EQ(0, InputManager::getInstance().getEventCount());
    EXPECT_TRUE(game.getGameOver());
    EXPECT_EQ(nullptr, GraphicsManager::getInstance().getBuffer());
    const termios modes = term.modes();
    EXPECT_TRUE((modes.c_lflag & ECHO) != 0 && (modes.c_lflag & ICANON) != 0) << "the terminal was not given back";
    const std::vector<std::string> records = logMessages(dir.readLog());
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ((std::vector<std::string>{"Event(__keyboard__) list has no room", "Error starting game manager!\n",
                                        "Shutting down everyting", "LogManger ended."}),
              std::vector<std::string>(records.end() - 4, records.end()));
}

} // namespace
