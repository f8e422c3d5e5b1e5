// Where the best score lives: a file in the player's state directory.
#ifndef QUILLMERE_BESTSCOREPATH_H
#define QUILLMERE_BESTSCOREPATH_H

#include <string>

class BestScorePath {
public:
    // $XDG_STATE_HOME/quillmere/best-score, or ~/.local/state/quillmere/
    // best-score; empty when neither variable gives an absolute directory.
    static std::string defaultPath();
};

#endif
