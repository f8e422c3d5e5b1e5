// The exit line's words for a new best, a best not beaten, and one not saved.
#include "ExitLine.h"

#include "BestScore.h"

std::string ExitLine::text(int score, int best, int result) {
    const std::string line = "Final score: " + std::to_string(score) + ".";
    if (result == BEST_NEW)
        return line + " Best score: " + std::to_string(best) + ", a new best!";
    if (result == BEST_NOT_BEATEN)
        return line + " Best score: " + std::to_string(best) + ".";
    return line + " Best score not saved.";
}
