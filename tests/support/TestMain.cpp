// The main of every unit-test binary: after each test, whatever its fixture,
// every manager goes back to its state at start-up, so that the tests pass
// in any order and repeated, in one process as well as one each.
#include <cstdlib>

#include <gtest/gtest.h>

#include "GameManager.h"

namespace {

class ResetManagers : public ::testing::EmptyTestEventListener {
public:
    // After the fixture's own teardown: its terminal and working directory
    // are gone by now, and the objects it deleted have left the world.
    void OnTestEnd(const ::testing::TestInfo &) override { GameManager::getInstance().resetAll(); }
};

} // namespace

int main(int argc, char **argv) {
    // The tests read colours back; a developer's own NO_COLOR would take
    // them away. The tests of it set it themselves.
    unsetenv("NO_COLOR");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetManagers);
    return RUN_ALL_TESTS();
}
