// Scripts the game's random picks for a test: the raw numbers the next picks
// draw, in order. A pick past the end of the script fails the test; random()
// is the source again once the script goes out of scope.
#ifndef QUILLMERE_SCRIPTEDPICKS_H
#define QUILLMERE_SCRIPTEDPICKS_H

#include <cstddef>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "RandomPicks.h"

class ScriptedPicks {
public:
    explicit ScriptedPicks(std::vector<long> numbers) {
        script() = std::move(numbers);
        next() = 0;
        RandomPicks::setSource(draw);
    }
    ~ScriptedPicks() { RandomPicks::setSource(nullptr); }
    ScriptedPicks(const ScriptedPicks &) = delete;
    ScriptedPicks &operator=(const ScriptedPicks &) = delete;

    // Numbers of the script not drawn yet.
    size_t left() const { return script().size() - next(); }

private:
    static std::vector<long> &script() {
        static std::vector<long> numbers;
        return numbers;
    }
    static size_t &next() {
        static size_t at = 0;
        return at;
    }
    static long draw() {
        if (next() >= script().size()) {
            ADD_FAILURE() << "a random pick past the " << script().size() << " scripted";
            return 0;
        }
        return script()[next()++];
    }
};

#endif
