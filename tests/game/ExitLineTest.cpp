// The line printed at exit: the final score with a new best, a best not
// beaten, or a best that could not be saved.
#include <gtest/gtest.h>

#include "BestScore.h"
#include "ExitLine.h"

TEST(ExitLine, SaysTheScoreTheBestAndANewBest) {
    EXPECT_EQ("Final score: 57. Best score: 57, a new best!", ExitLine::text(57, 57, BEST_NEW));
    EXPECT_EQ("Final score: 12. Best score: 57.", ExitLine::text(12, 57, BEST_NOT_BEATEN));
    EXPECT_EQ("Final score: 12. Best score not saved.", ExitLine::text(12, -1, BEST_NOT_SAVED));
}
