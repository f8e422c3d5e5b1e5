// A world without room for its cell counts: the start is given up after the
// screen and the keyboard, both given back, with the reason for the player.
// In a binary of its own, as the counts, once reserved, are kept for the
// process's life: no earlier test may start the world.
#include <cstdlib>
#include <string>

#include <termios.h>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "FileText.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "MemoryHog.h"
#include "TestTerminal.h"

namespace {

// Room for the screen and the keyboard of a small terminal, short of the
// 2 MiB of cell counts. A block this big is mapped on its own, so freeing
// it gives its address space back.
const size_t kRoomLeft = 1536 * 1024;

} // namespace

TEST(GameManagerNoRoom, AWorldWithoutRoomForItsCountsIsAFailedStartThatSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under a limit on the address space";
#endif
    TempWorkDir dir;
    const int faults = runInChild([]() -> int {
        TestTerminal term(40, 12);
        GameManager &game = GameManager::getInstance();
        MemoryHog hog;
        void *room = malloc(kRoomLeft);
        if (room == nullptr || MemoryHog::limitToPresentSize() != 0 || !hog.takeAll())
            return 64;
        free(room);
        const int status = game.startUp();
        const std::string why = game.getStartFailure();
        hog.releaseAll();
        if (MemoryHog::liftLimit() != 0)
            return 64;
        int fault = 0;
        if (status >= 0)
            fault |= 1;
        if (why != "the world could not be set up: out of memory")
            fault |= 2;
        const termios modes = term.modes();
        if ((modes.c_lflag & (ECHO | ICANON)) != (ECHO | ICANON))
            fault |= 4;
        if (GraphicsManager::getInstance().getBuffer() != nullptr)
            fault |= 8;
        if (game.getGameStep() != 0)
            fault |= 16;
        LogManager::getInstance().shutDown();
        return fault;
    });
    EXPECT_EQ(0, faults) << "1: started, 2: another reason, 4: the terminal not given back, 8: the screen kept, "
                            "16: the game stepped, 64: the child could not be set up, -1: a crash";
    EXPECT_NE(std::string::npos, readFile("quillmere.log").find("Error starting WorldManager, status=-1"));
}
