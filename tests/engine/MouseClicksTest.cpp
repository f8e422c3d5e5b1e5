// Presses and releases on times given by the test, made into clicks and
// double clicks without waiting: when each click is known, and which.
#include <string>
#include <vector>

#include <curses.h>
#include <gtest/gtest.h>

#include "MouseClicks.h"

namespace {

// The table writes its deadlines relative to this value, so a boundary row tests the exact
// millisecond on either side.
const int I = MOUSE_CLICK_INTERVAL_MS;

// 'p' press, 'r' release, 't' take what is known at that time.
struct Step {
    // The button is ignored for a 't' step, and presses take their position from the test, which
    // uses 4,7 throughout.
    char what;
    int button;
    int64_t atMs;
};

// Compares the whole state, not single bits, so a click with an extra bit set falls through to the
// numeric text and fails its row visibly.
std::string describe(const MouseClicks::Click &click) {
    const struct {
        mmask_t state;
        const char *name;
    } names[] = {{BUTTON1_CLICKED, "left"}, {BUTTON1_DOUBLE_CLICKED, "left double"},
                 {BUTTON3_CLICKED, "right"}, {BUTTON3_DOUBLE_CLICKED, "right double"}};
    for (const auto &n : names)
        if (click.state == n.state)
            return std::string(n.name) + " at " + std::to_string(click.x) + "," + std::to_string(click.y);
    return "state " + std::to_string(click.state);
}

TEST(MouseClicks, PressesAndReleasesBecomeClicksOnTheirTimes) {
    EXPECT_EQ(MOUSE_CLICK_INTERVAL_MS, 166) << "the clicks the terminal library made before";
    const struct {
        const char *name;
        std::vector<Step> steps;
        std::vector<std::string> out;
    } cases[] = {
        {"a click is held while a second could follow", {{'p', 0, 0}, {'r', 0, 50}, {'t', 0, 50 + I}}, {}},
        {"then it is a single click", {{'p', 0, 0}, {'r', 0, 50}, {'t', 0, 51 + I}}, {"left at 4,7"}},
        {"released exactly at the interval", {{'p', 0, 0}, {'r', 0, I}, {'t', 0, 2 * I + 1}}, {"left at 4,7"}},
        {"held longer is no click", {{'p', 0, 0}, {'r', 0, I + 1}, {'t', 0, 3 * I}}, {}},
        {"a double click is known at its release", {{'p', 0, 0}, {'r', 0, 50}, {'p', 0, 100}, {'r', 0, 150},
                                                    {'t', 0, 150}}, {"left double at 4,7"}},
        {"too slow for a double", {{'p', 0, 0}, {'r', 0, 10}, {'p', 0, 11 + I}, {'r', 0, 20 + I}, {'t', 0, 1000}},
         {"left at 4,7", "left at 4,7"}},
        {"the right button", {{'p', 2, 0}, {'r', 2, 10}, {'t', 0, 1000}}, {"right at 4,7"}},
        {"right double", {{'p', 2, 0}, {'r', 2, 10}, {'p', 2, 20}, {'r', 2, 30}, {'t', 0, 30}}, {"right double at 4,7"}},
        {"a release that names no button", {{'p', 2, 0}, {'r', 3, 10}, {'t', 0, 1000}}, {"right at 4,7"}},
        {"a release of another button", {{'p', 0, 0}, {'r', 2, 10}, {'t', 0, 1000}}, {}},
        {"the middle button is no click", {{'p', 1, 0}, {'r', 1, 10}, {'t', 0, 1000}}, {}},
        {"another button ends a held click at once", {{'p', 0, 0}, {'r', 0, 10}, {'p', 2, 20}, {'t', 0, 20}},
         {"left at 4,7"}},
        {"a release with no press", {{'r', 0, 10}, {'t', 0, 1000}}, {}},
    };
    for (const auto &c : cases) {
        MouseClicks clicks;
        std::vector<std::string> out;
        for (const Step &s : c.steps) {
            if (s.what == 'p')
                clicks.press(s.button, 4, 7, s.atMs);
            else if (s.what == 'r')
                clicks.release(s.button, s.atMs);
            MouseClicks::Click click;
            // Drained in a loop because one 't' may find several clicks waiting, as in the row
            // that is too slow for a double.
            while (s.what == 't' && clicks.take(s.atMs, click))
                out.push_back(describe(click));
        }
        EXPECT_EQ(out, c.out) << c.name;
    }
}

// More double clicks at once than are kept: the newest go.
TEST(MouseClicks, KeepsAsManyClicksAsItHasRoomForAndForgetsThemOnReset) {
    MouseClicks clicks;
    // The bound is inclusive, so one double click more than fits is made. Each carries its number
    // as x, which lets the loop below check that the oldest come out first and the last one made
    // is missing.
    for (int i = 0; i <= MouseClicks::kMostClicks; i++)
        for (int j = 0; j < 2; j++) {
            clicks.press(0, i, 0, 0);
            clicks.release(0, 0);
        }
    MouseClicks::Click click;
    int taken = 0;
    while (clicks.take(0, click))
        EXPECT_EQ(click.x, taken++);
    EXPECT_EQ(taken, MouseClicks::kMostClicks);

    // A single click released at 10 and not yet taken. Without the reset, taking at 1000 would
    // deliver it, long after the interval has passed.
    clicks.press(0, 1, 1, 0);
    clicks.release(0, 10);
    clicks.reset();
    EXPECT_FALSE(clicks.take(1000, click)) << "a held click outlived the reset";
}

} // namespace
