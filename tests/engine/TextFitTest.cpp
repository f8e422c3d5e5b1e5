// Fitting a line to its room: the first form, longest first, that is no
// wider than the room, or nothing.
#include <string>

#include <gtest/gtest.h>

#include "TextFit.h"

TEST(TextFit, TheFirstFormThatFitsIsShownWholeOrNothingIs) {
    const std::string forms[] = {"Final score: 12   Best: 40", "Final score: 12", "12"};
    const struct {
        int width;
        int index;
    } cases[] = {{80, 0}, {26, 0}, {25, 1}, {15, 1}, {14, 2}, {2, 2}, {1, -1}, {0, -1}, {-3, -1}};
    for (const auto &c : cases) {
        EXPECT_EQ(TextFit::firstFitting(forms, c.width), c.index) << "width " << c.width;
        EXPECT_EQ(TextFit::fitted(forms, c.width), c.index < 0 ? std::string() : forms[c.index])
            << "width " << c.width;
    }
    EXPECT_EQ(TextFit::firstFitting(forms, 0, 80), -1) << "no forms at all";
}
