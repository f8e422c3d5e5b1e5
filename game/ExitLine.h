// The line the program prints when a game has ended: the final score and
// what became of the best.
#ifndef QUILLMERE_EXITLINE_H
#define QUILLMERE_EXITLINE_H

#include <string>

class ExitLine {
public:
    // result is what BestScore::record gave for this score.
    static std::string text(int score, int best, int result);
};

#endif
