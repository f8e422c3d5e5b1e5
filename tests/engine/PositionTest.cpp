// A cell's two coordinates, set one at a time or together.
#include <gtest/gtest.h>

#include "Position.h"

TEST(Position, SettersChangeOnlyTheirOwnCoordinates) {
    Position p(3, 4);
    p.setXY(-7, 11);
    EXPECT_EQ(-7, p.getX());
    EXPECT_EQ(11, p.getY());
    p.setX(5);
    EXPECT_EQ(5, p.getX());
    EXPECT_EQ(11, p.getY());
    p.setY(-2);
    EXPECT_EQ(5, p.getX());
    EXPECT_EQ(-2, p.getY());
    EXPECT_EQ(0, Position().getX());
    EXPECT_EQ(0, Position().getY());
}
