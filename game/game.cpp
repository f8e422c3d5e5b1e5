// The entry point: start the managers, open on the title screen, run the loop.
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include "GameManager.h"
#include "GameStart.h"
#include "LogManager.h"
#include "SignalWatcher.h"

int main() {
    LogManager &log = LogManager::getInstance();
    GameManager &game = GameManager::getInstance();
    if (game.startUp() != 0) {
        log.writeLog("Error starting game manager!\n");
        game.shutDown();
        return 1;
    }
    // Every game draws its own wall colours, spawns and power-ups.
    srandom(static_cast<unsigned>(time(nullptr)) ^ (static_cast<unsigned>(getpid()) << 16));
    new GameStart;
    game.run(getFrameTime());
    // Ended by a signal: the shut-down is done, now end the way it asked.
    SignalWatcher::endBySignal();
    return 0;
}
