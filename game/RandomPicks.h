// Every random choice of the game: one fresh random() call a pick, reduced
// with the remainder, in the order the callers make them. Tests set another
// source of the raw numbers and so script the picks.
#ifndef QUILLMERE_RANDOMPICKS_H
#define QUILLMERE_RANDOMPICKS_H

#include <string>

enum SeedReading {
    SEED_UNSET = 0,
    SEED_GIVEN = 1,
    SEED_REFUSED = 2,
};

class RandomPicks {
public:
    using Source = long (*)();

    // One of 0 to n - 1.
    static int pick(int n);
    // The raw number, for the one choice that tests it unreduced.
    static long next();
    // random() again for nullptr.
    static void setSource(Source source);

    // A seed as a player writes it, in QUILLMERE_SEED: unset or empty asks
    // for none; otherwise only decimal digits, up to the largest seed. On
    // SEED_REFUSED, why says what was wrong.
    static int readSeed(const char *text, unsigned &seed, std::string &why);
    // The same seed gives the same picks, in every run.
    static void seedWith(unsigned seed);
};

#endif
