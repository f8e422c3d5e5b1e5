// A program that does one thing the game does, and nothing else, so that
// the fault seam counts and fails the calls of that one operation:
//   fault_driver save PATH SCORE      records SCORE as the best in PATH and
//                                     prints the result and the best
//   fault_driver check PATH [SCORE]   asks whether a best could be saved in
//                                     PATH (with SCORE: as the game's end
//                                     asks, just before the save), and
//                                     prints the answer
//   fault_driver promise PATH SCORE   asks as the game's end does, then
//                                     saves SCORE, and prints both answers
//   fault_driver log RECORDS BOUND    writes RECORDS numbered records to the
//                                     log, whose files may hold BOUND bytes
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BestScore.h"
#include "LogManager.h"

// The reason alone, so that a refusal without one leaves stderr empty.
static void sayWhy(const std::string &why) {
    if (!why.empty())
        fprintf(stderr, "%s\n", why.c_str());
}

static int save(const char *path, int score) {
    int best = -1;
    std::string why;
    const int result = BestScore(path).record(score, best, why);
    printf("result %d best %d\n", result, best);
    if (result == BEST_NOT_SAVED)
        sayWhy(why);
    return 0;
}

static int check(const char *path, const char *score) {
    std::string why;
    const BestScore best(path);
    const int result = score == nullptr ? best.check(why) : best.checkNow(atoi(score), why);
    printf("check %d\n", result);
    if (result != 0)
        sayWhy(why);
    return 0;
}

static int promise(const char *path, int score) {
    std::string why;
    const BestScore best(path);
    const int promised = best.checkNow(score, why);
    int kept = -1;
    const int result = best.record(score, kept, why);
    printf("check %d result %d\n", promised, result);
    return 0;
}

static int writeRecords(int records, long long bound) {
    LogManager &log = LogManager::getInstance();
    log.setBound(bound);
    log.startUp(false);
    for (int i = 1; i <= records; i++)
        log.writeLog("record %d of %d", i, records);
    log.shutDown();
    return 0;
}

int main(int argc, char **argv) {
    if (argc == 4 && strcmp(argv[1], "save") == 0)
        return save(argv[2], atoi(argv[3]));
    if ((argc == 3 || argc == 4) && strcmp(argv[1], "check") == 0)
        return check(argv[2], argc == 4 ? argv[3] : nullptr);
    if (argc == 4 && strcmp(argv[1], "promise") == 0)
        return promise(argv[2], atoi(argv[3]));
    if (argc == 4 && strcmp(argv[1], "log") == 0)
        return writeRecords(atoi(argv[2]), atoll(argv[3]));
    fprintf(stderr, "usage: fault_driver save PATH SCORE | check PATH [SCORE] | promise PATH SCORE | log RECORDS BOUND\n");
    return 2;
}
