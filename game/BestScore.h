// Storing the best score kept between runs: one decimal number in a file,
// only ever raised.
#ifndef QUILLMERE_BESTSCORE_H
#define QUILLMERE_BESTSCORE_H

#include <string>

#include "FileDescriptor.h"

struct stat;

enum BestScoreResult {
    BEST_NOT_SAVED = -1,
    BEST_NOT_BEATEN = 0,
    BEST_NEW = 1,
};

class BestScore {
public:
    explicit BestScore(std::string filePath);

    // The stored best, or -1 when there is none: no file, or one that cannot
    // be read or does not hold a single non-negative decimal number (which
    // record and check then refuse to write over).
    int load() const;

    // Whether a record could be saved, without creating anything: 0, or -1
    // with the reason in why.
    int check(std::string &why) const;

    // check, and what a save of score would meet at this moment: the
    // directory locked by another process, a file system with no room for
    // the file, a file size limit below it. For a promise made just before
    // the save; nothing is created, and a lock found free is not kept.
    int checkNow(int score, std::string &why) const;

    // Stores score when it beats the stored best (or there is none). best
    // gets the best score after the call; why gets the reason when the
    // result is BEST_NOT_SAVED.
    int record(int score, int &best, std::string &why) const;

    // How long record waits for another process's lock before it gives
    // up and says so in why; a lock held longer is a process stuck or stopped.
    static constexpr int LOCK_WAIT_MS = 2000;
    void setLockWait(int milliseconds);
    int getLockWait() const;

    // The text of one file, as load reads it: one number, white space around.
    static int parse(const std::string &text);

private:
    std::string directory() const;
    std::string fileName() const;
    FileDescriptor openDirectory(std::string &why) const;
    int nearestDirectory(std::string &existing, struct stat &info, std::string &why) const;

    std::string path;
    int lockWait;
};

#endif
