// The best score's file name, from XDG_STATE_HOME or else HOME.
#include "BestScorePath.h"

#include <cstdlib>

static const char kStateDirectory[] = "quillmere";
static const char kFileName[] = "best-score";

std::string BestScorePath::defaultPath() {
    // Relative values are to be ignored, as unset ones are.
    const char *state = getenv("XDG_STATE_HOME");
    std::string base;
    if (state != nullptr && state[0] == '/') {
        base = state;
    } else {
        const char *home = getenv("HOME");
        if (home == nullptr || home[0] != '/')
            return "";
        base = std::string(home) + "/.local/state";
    }
    return base + "/" + kStateDirectory + "/" + kFileName;
}
