// The entry point: start the managers, open on the title screen, run the loop.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <unistd.h>

#include "BestScore.h"
#include "BestScorePath.h"
#include "CommandLine.h"
#include "ExitLine.h"
#include "GameManager.h"
#include "GameStart.h"
#include "LogManager.h"
#include "Points.h"
#include "RandomPicks.h"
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
    "Usage: quillmere [-h | --help | -V | --version]\n"
    "VORKAN: cling to the walls that scroll down the screen and leap across the\n"
    "corridor between them; the score counts the time survived.\n"
    "\n"
    "  -h, --help       print this help and exit\n"
    "  -V, --version    print the version and the licence, and exit\n"
    "\n"
    "Title screen:  p play    q quit    h or ? how to play (there q quits and\n"
    "               any other key goes back)\n"
    "               P and Q act as p and q, on the title and in play\n"
    "In play:       cursor left, right   leap to the other wall; towards the wall\n"
    "                                    the character is on: no leap, and the\n"
    "                                    next leap dives\n"
    "               cursor up            right before a leap: it goes higher (the\n"
    "                                    arrow must follow within four frames,\n"
    "                                    about 1/8 s, or up is forgotten)\n"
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
    "(~/.local/state/quillmere/best-score).\n"
    "\n"
    "QUILLMERE_SEED=N, a number from 0 to 4294967295, gives every game the same\n"
    "wall colours, enemies and power-ups, to practise one game; the same keys at\n"
    "the same moments then play it the same way. The log names each game's seed.\n";

static const char kVersion[] =
    "quillmere " QUILLMERE_VERSION "\n"
    "Copyright (C) 2026 The Quillmere developers\n"
    "License: MIT (Expat) <https://opensource.org/license/mit>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// An answer that did not reach its reader is a failure: a full disk or a
// closed output must not end with status 0.
static int answer(const char *text) {
    if (fputs(text, stdout) >= 0 && fflush(stdout) == 0)
        return 0;
    fprintf(stderr, "quillmere: write error: %s\n", strerror(errno));
    return 1;
}

// Options are answered, and refused, before any manager starts: neither
// takes over the terminal, touches the log or reserves the managers' room.
// Returns the exit status, or -1 to play.
static int answerOptions(int argc, char **argv) {
    std::string why;
    switch (CommandLine::read(argc, argv, why)) {
    case COMMAND_HELP:
        return answer(kUsage);
    case COMMAND_VERSION:
        return answer(kVersion);
    case COMMAND_REFUSED:
        fprintf(stderr, "quillmere: %s\nTry 'quillmere --help' for more information.\n", why.c_str());
        return 2;
    default:
        return -1;
    }
}

int main(int argc, char **argv) {
    const int answered = answerOptions(argc, argv);
    if (answered >= 0)
        return answered;
    // A seed that is not one is said before the terminal is taken: a player
    // who asked for a known game must not get another one unawares.
    unsigned seed = 0;
    std::string why;
    const int seeded = RandomPicks::readSeed(getenv("QUILLMERE_SEED"), seed, why);
    if (seeded == SEED_REFUSED) {
        fprintf(stderr, "quillmere: cannot start: %s\n", why.c_str());
        return 1;
    }
    LogManager &log = LogManager::getInstance();
    GameManager &game = GameManager::getInstance();
    // Every failed start is said in one line, once the terminal is given back.
    if (game.startUp() != 0) {
        log.writeLog("Error starting game manager!\n");
        game.shutDown();
        if (!game.getStartFailure().empty())
            fprintf(stderr, "quillmere: cannot start: %s\n", game.getStartFailure().c_str());
        return 1;
    }
    // Every game draws its own wall colours, spawns and power-ups, unless a
    // seed asks for a known one; the log keeps the seed, so that a game can
    // be played again. Ten digits, so that every log is as long.
    if (seeded != SEED_GIVEN)
        seed = static_cast<unsigned>(time(nullptr)) ^ (static_cast<unsigned>(getpid()) << 16);
    RandomPicks::seedWith(seed);
    log.writeLog("Random picks from seed %010u", seed);
    if (GameStart::open(why) != 0) {
        fprintf(stderr, "quillmere: cannot start: %s\n", why.c_str());
        return 1;
    }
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
