// The entry point: start the managers, open on the title screen, run the loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <unistd.h>

#include "BestScore.h"
#include "BestScorePath.h"
#include "ExitLine.h"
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
    const int result = BestScore(BestScorePath::defaultPath()).record(score, best, why);
    printf("%s\n", ExitLine::text(score, best, result).c_str());
    if (result == BEST_NOT_SAVED)
        fprintf(stderr, "quillmere: the best score was not saved: %s\n", why.c_str());
    fflush(stdout);
}

static const char kUsage[] =
    "Usage: quillmere [--help | --version]\n"
    "VORKAN: cling to the walls that scroll down the screen and leap across the\n"
    "corridor between them; the score counts the time survived.\n"
    "\n"
    "Title screen:  p play    q quit    h or ? how to play (there q quits and\n"
    "               any other key goes back)\n"
    "               P and Q act as p and q, on the title and in play\n"
    "In play:       cursor left, right   leap to the other wall; towards the wall\n"
    "                                    the character is on: no leap, and the\n"
    "                                    next leap dives\n"
    "               cursor up            right before a leap: it goes higher (the\n"
    "                                    arrow must follow within about a tenth\n"
    "                                    of a second, or up is forgotten)\n"
    "               cursor down          the same, for a steep drop of about ten\n"
    "                                    rows\n"
    "               z x c v              on a wall: z only colours the character\n"
    "                                    yellow, x shield, c super, v none; it\n"
    "                                    lasts until the character's next\n"
    "                                    ten-second mark: 1 to 10 seconds\n"
    "               p                    pause and resume\n"
    "               q                    quit\n"
    "The character arrives ten seconds after p. Only a falling 2 token doubles\n"
    "the score rate.\n"
    "\n"
    "On the screen: the seconds until the character comes (\"Get ready: 9\"); under\n"
    "the score the power held and its seconds left (\"SHIELD 7\", \"SUPER 4\",\n"
    "\"SCORE x2 9\"); under the GAME OVER banner the final and the best score.\n"
    "\n"
    "Writes quillmere.log in the working directory, or in $QUILLMERE_LOG_DIR, and\n"
    "keeps the best score in $XDG_STATE_HOME/quillmere/best-score\n"
    "(~/.local/state/quillmere/best-score).\n";

// --help and --version are answered before any manager starts, so they
// neither take over the terminal nor truncate the log. Returns the exit
// status, or -1 to play; every other argument is ignored, as it always was.
static int answerOption(int argc, char **argv) {
    for (int i = 1; i < argc; i++) {
        const char *text = nullptr;
        if (strcmp(argv[i], "--help") == 0)
            text = kUsage;
        else if (strcmp(argv[i], "--version") == 0)
            text = "quillmere " QUILLMERE_VERSION "\n";
        if (text != nullptr)
            return fputs(text, stdout) >= 0 && fflush(stdout) == 0 ? 0 : 1;
    }
    return -1;
}

int main(int argc, char **argv) {
    const int answered = answerOption(argc, argv);
    if (answered >= 0)
        return answered;
    LogManager &log = LogManager::getInstance();
    GameManager &game = GameManager::getInstance();
    // A log refused for what was planted under its name is a failed start;
    // its reason is said once the terminal is given back.
    if (game.startUp() != 0 || !log.getRefusal().empty()) {
        log.writeLog("Error starting game manager!\n");
        game.shutDown();
        if (!log.getRefusal().empty())
            fprintf(stderr, "quillmere: cannot start: %s\n", log.getRefusal().c_str());
        return 1;
    }
    // Every game draws its own wall colours, spawns and power-ups.
    srandom(static_cast<unsigned>(time(nullptr)) ^ (static_cast<unsigned>(getpid()) << 16));
    new GameStart;
    game.run(getFrameTime());
    reportScore();
    // Ended by a signal: the shut-down is done, now end the way it asked.
    // The process then ends without its static destructors, so the log's
    // own word on a cut-short file is said here first.
    if (SignalWatcher::endingSignal() != 0)
        log.reportCutShort();
    SignalWatcher::endBySignal();
    return 0;
}
