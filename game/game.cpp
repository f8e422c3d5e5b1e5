// The entry point: start the managers, open on the title screen, run the loop.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <unistd.h>

#include "BestScore.h"
#include "GameManager.h"
#include "GameStart.h"
#include "LogManager.h"
#include "Points.h"
#include "SignalWatcher.h"

// Once the terminal is back, where the line stays readable; only after play,
// not after "q" on the title.
static void reportScore() {
    const int score = Points::scoreInWorld();
    if (score < 0)
        return;
    std::string why;
    int best = -1;
    const int result = BestScore(BestScore::defaultPath()).record(score, best, why);
    printf("%s\n", BestScore::exitLine(score, best, result).c_str());
    if (result == BEST_NOT_SAVED)
        fprintf(stderr, "quillmere: the best score was not saved: %s\n", why.c_str());
    fflush(stdout);
}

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
    reportScore();
    // Ended by a signal: the shut-down is done, now end the way it asked.
    SignalWatcher::endBySignal();
    return 0;
}
