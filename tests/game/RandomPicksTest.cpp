// The seed a player gives in QUILLMERE_SEED: which texts are one, and that
// one seed gives one series of picks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RandomPicks.h"

// Checks how a seed text is read and that a seed fixes the picks that follow. Reading gives one of
// three results: unset for a null or empty text, given for plain digits in range, refused for the
// rest. Only a given seed is written to the caller's variable, and only a refusal fills in the
// reason. The value 4294967296 is one more than 32 bits can hold and must be refused, not wrapped
// round to 0.
TEST(RandomPicks, ASeedIsDecimalDigitsUpToTheLargestSeed) {
    const struct {
        const char *text;
        int reading;
        unsigned seed;
    } cases[] = {
        {nullptr, SEED_UNSET, 0},
        {"", SEED_UNSET, 0},
        {"0", SEED_GIVEN, 0},
        {"1234", SEED_GIVEN, 1234},
        {"0001234", SEED_GIVEN, 1234},
        {"4294967295", SEED_GIVEN, 4294967295u},
        {"4294967296", SEED_REFUSED, 0},
        {"99999999999999999999999", SEED_REFUSED, 0},
        {"-1", SEED_REFUSED, 0},
        {"+1", SEED_REFUSED, 0},
        {" 1", SEED_REFUSED, 0},
        {"1 ", SEED_REFUSED, 0},
        {"12x", SEED_REFUSED, 0},
        {"0x10", SEED_REFUSED, 0},
        {"1e3", SEED_REFUSED, 0},
        {"abc", SEED_REFUSED, 0},
        {" ", SEED_REFUSED, 0},
    };
    for (const auto &c : cases) {
        // No case expects 77, so the value shows whether readSeed wrote to the variable.
        unsigned seed = 77;
        std::string why;
        // A std::string must not be built from a null pointer, so the unset case gets a name of
        // its own.
        const std::string name = c.text == nullptr ? "(unset)" : c.text;
        EXPECT_EQ(RandomPicks::readSeed(c.text, seed, why), c.reading) << name;
        if (c.reading == SEED_GIVEN)
            EXPECT_EQ(seed, c.seed) << name;
        else
            EXPECT_EQ(seed, 77u) << name << ": the seed was written";
        if (c.reading == SEED_REFUSED)
            EXPECT_EQ(why, "QUILLMERE_SEED must be a whole number from 0 to 4294967295, not '" + name + "'");
        else
            EXPECT_EQ(why, "") << name;
    }
}

// A long or unprintable value is said in one short line.
TEST(RandomPicks, ARefusedSeedIsQuotedOnOneShortLine) {
    unsigned seed = 0;
    std::string why;
    ASSERT_EQ(RandomPicks::readSeed(std::string(100, '7').append("x").c_str(), seed, why), SEED_REFUSED);
    // The quoted text is cut after 40 characters and ends in three dots.
    EXPECT_EQ(why, "QUILLMERE_SEED must be a whole number from 0 to 4294967295, not '" + std::string(40, '7') + "...'");
    // The newline and the escape character each become a question mark, so four characters stay
    // four.
    ASSERT_EQ(RandomPicks::readSeed("1\n2\033", seed, why), SEED_REFUSED);
    EXPECT_EQ(why, "QUILLMERE_SEED must be a whole number from 0 to 4294967295, not '1?2?'");
}

TEST(RandomPicks, OneSeedGivesOneSeriesOfPicks) {
    const auto series = [](unsigned seed) {
        // Seeding inside the lambda starts the series afresh on each call; otherwise the second
        // run of 1234 would merely continue the first.
        RandomPicks::seedWith(seed);
        std::vector<int> picks;
        for (int i = 0; i < 20; i++)
            picks.push_back(RandomPicks::pick(1000));
        return picks;
    };
    const std::vector<int> first = series(1234);
    EXPECT_EQ(series(1234), first);
    EXPECT_NE(series(1235), first);
}
