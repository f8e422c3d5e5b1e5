// Where the best score lives: the state directory from XDG_STATE_HOME, else
// from HOME, and no file at all when neither is an absolute path.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "BestScorePath.h"

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char *initName, const char *value) : name(initName) {
        const char *old = getenv(name);
        hadValue = old != nullptr;
        if (hadValue)
            previous = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (hadValue)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char *name;
    bool hadValue;
    std::string previous;
};

} // namespace

TEST(BestScorePath, StateHomeFirstThenHomeAndNeverARelativeOne) {
    const struct {
        const char *state;
        const char *home;
        const char *path;
    } cases[] = {
        {"/s", "/h", "/s/quillmere/best-score"},
        {nullptr, "/h", "/h/.local/state/quillmere/best-score"},
        {"", "/h", "/h/.local/state/quillmere/best-score"},
        {"relative", "/h", "/h/.local/state/quillmere/best-score"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {nullptr, "relative", ""},
    };
    for (const auto &c : cases) {
        ScopedEnv state("XDG_STATE_HOME", c.state);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(c.path, BestScorePath::defaultPath())
            << "XDG_STATE_HOME=" << (c.state ? c.state : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}
