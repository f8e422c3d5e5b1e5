// Every random choice of the game: one fresh random() call a pick, reduced
// with the remainder, in the order the callers make them. Tests set another
// source of the raw numbers and so script the picks.
#ifndef QUILLMERE_RANDOMPICKS_H
#define QUILLMERE_RANDOMPICKS_H

class RandomPicks {
public:
    using Source = long (*)();

    // One of 0 to n - 1.
    static int pick(int n);
    // The raw number, for the one choice that tests it unreduced.
    static long next();
    // random() again for nullptr.
    static void setSource(Source source);
};

#endif
