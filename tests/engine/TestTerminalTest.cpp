// The tests' own surroundings put back: a pseudo-terminal gives back every
// descriptor it took, and a temporary working directory the state home.
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <gtest/gtest.h>

#include "GraphicsManager.h"
#include "TestTerminal.h"

namespace {

int openDescriptors() {
    DIR *fds = opendir("/proc/self/fd");
    if (fds == nullptr)
        return -1;
    int count = 0;
    while (readdir(fds) != nullptr)
        count++;
    closedir(fds);
    return count;
}

} // namespace

TEST(TestTerminal, GivesBackEveryDescriptorItTook) {
    // Once first, for whatever ncurses keeps open for good after its first screen.
    {
        TestTerminal first(80, 24);
        ASSERT_TRUE(first.startScreen());
    }
    const int before = openDescriptors();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 3; i++) {
        TestTerminal term(80, 24);
        ASSERT_TRUE(term.startScreen()) << i;
        GraphicsManager::getInstance().swapBuffers();
    }
    EXPECT_EQ(before, openDescriptors());
}

TEST(TempWorkDir, PutsBackTheStateHomeItSet) {
    const char *previous = getenv("XDG_STATE_HOME");
    const std::string kept = previous != nullptr ? previous : "";
    const bool wasSet = previous != nullptr;
    for (const char *outside : {"/somewhere/state", static_cast<const char *>(nullptr)}) {
        if (outside != nullptr)
            setenv("XDG_STATE_HOME", outside, 1);
        else
            unsetenv("XDG_STATE_HOME");
        {
            TempWorkDir dir;
            EXPECT_EQ(dir.path() + "/state", std::string(getenv("XDG_STATE_HOME")));
        }
        const char *after = getenv("XDG_STATE_HOME");
        if (outside != nullptr)
            EXPECT_STREQ(outside, after);
        else
            EXPECT_EQ(nullptr, after) << after;
    }
    if (wasSet)
        setenv("XDG_STATE_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}
