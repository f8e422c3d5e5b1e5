// The rounder: its rectangular lap across the band, its turns at the edges on
// wide and narrow screens, two steps a frame, and its star drawing.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EnemyProbes.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "Rounder.h"
#include "ScreenFixture.h"
#include "StepEvent.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

// Steps a rounder and compares its position with listed cells, then checks its answer to step
// events and its drawing. In phase 0 it moves sideways by dx, in phase 1 up or down by dy, and a
// column at or beyond a bound of the band makes it change from the first to the second. The bounds
// depend on the screen width, so each test opens its screen before it builds a rounder.
struct Cell {
    int x, y;
};

class RounderTest : public ScreenFixture {
protected:
    // Takes one step per listed cell and stops at the first wrong one, since the later cells would
    // be wrong as a result. The assertion leaves only this helper, so the caller's own checks
    // still run.
    static void expectPath(Rounder *rounder, const std::vector<Cell> &path) {
        for (size_t i = 0; i < path.size(); i++) {
            rounder->step();
            const Position at = rounder->getPosition();
            ASSERT_TRUE(at.getX() == path[i].x && at.getY() == path[i].y)
                << "step " << i + 1 << ": expected (" << path[i].x << ", " << path[i].y << "), got (" << at.getX()
                << ", " << at.getY() << ")";
        }
    }
};

TEST_F(RounderTest, ConstructorSetsAFallingRedEnemy) {
    openScreen(80);
    Rounder *rounder = new Rounder(Position(36, -30), 3, 2);
    EXPECT_EQ(rounder->getType(), "enemy");
    EXPECT_EQ(rounder->getPosition().getX(), 36);
    EXPECT_EQ(rounder->getPosition().getY(), -30);
    EXPECT_EQ(rounder->getYVelocity(), 0.5f);
    EXPECT_EQ(rounder->getCollisionValue(), 2);
    EXPECT_EQ(rounder->getDx(), 3);
    EXPECT_EQ(rounder->getDy(), 2);
    EXPECT_EQ(rounder->getPhase(), 0);
}

TEST_F(RounderTest, LapGoesRightDownLeftUpAndBackToItsRow) {
    openScreen(80);
    Rounder *rounder = new Rounder(Position(36, 0), 3, 1);
    // The bounds are tested only after a move, so steps of 3 overshoot the right one: 48 is still
    // inside 49, and 51 is where it turns. Going left it lands on 30 exactly. Each vertical run
    // covers nine rows.
    const std::vector<Cell> lap = {
        {39, 0}, {42, 0}, {45, 0}, {48, 0}, {51, 0},                                 // right
        {51, 1}, {51, 2}, {51, 3}, {51, 4}, {51, 5}, {51, 6}, {51, 7}, {51, 8}, {51, 9}, // down
        {48, 9}, {45, 9}, {42, 9}, {39, 9}, {36, 9}, {33, 9}, {30, 9},                 // left
        {30, 8}, {30, 7}, {30, 6}, {30, 5}, {30, 4}, {30, 3}, {30, 2}, {30, 1}, {30, 0}, // up
        {33, 0}, {36, 0}, {39, 0},                                                   // and again
    };
    expectPath(rounder, lap);
    EXPECT_EQ(rounder->getPhase(), 0);
    // Both directions were reversed during the lap and must have their first signs again, or the
    // next lap would go astray.
    EXPECT_EQ(rounder->getDx(), 3);
    EXPECT_EQ(rounder->getDy(), 1);
}

TEST_F(RounderTest, BoundColumnsTurnItVerticalAndInnerColumnsDoNot) {
    openScreen(80);
    struct Case {
        int column;
        int dx;
        Cell next;
        int phase;
    };
    // On 80 columns the bounds are 30 and 49.
    const Case cases[] = {
        {30, -1, {30, 1}, 1}, {31, -1, {30, 0}, 0}, {49, 1, {49, 1}, 1}, {48, 1, {49, 0}, 0}, {20, 2, {20, 1}, 1}};
    for (const Case &c : cases) {
        Rounder *rounder = new Rounder(Position(c.column, 0), c.dx, 1);
        rounder->step();
        const Position at = rounder->getPosition();
        EXPECT_EQ(at.getX(), c.next.x) << "from column " << c.column;
        EXPECT_EQ(at.getY(), c.next.y) << "from column " << c.column;
        EXPECT_EQ(rounder->getPhase(), c.phase) << "from column " << c.column;
    }
}

TEST_F(RounderTest, NarrowScreenKeepsItToTwoColumns) {
    openScreen(40);
    Rounder *rounder = new Rounder(Position(23, 0), 1, 1);
    std::vector<Cell> path;
    for (int row = 1; row <= 9; row++)
        path.push_back({23, row});
    // Row 9 comes twice, first at column 23 and then at 22, because the sideways move keeps the
    // row. Both columns turn it, so one such move separates two vertical runs.
    for (int row = 9; row >= 0; row--)
        path.push_back({22, row});
    for (int row = 0; row <= 9; row++)
        path.push_back({23, row});
    path.push_back({22, 9});
    expectPath(rounder, path);
}

TEST_F(RounderTest, StepEventStepsItTwice) {
    openScreen(80);
    Rounder *rounder = new Rounder(Position(36, 4), 2, 1);
    deliverStep();
    // Two steps of 2 columns per event give 36 + 4 = 40. Column 44 is still inside the bound of
    // 49, so the row does not change.
    EXPECT_EQ(rounder->getPosition().getX(), 40);
    deliverStep();
    EXPECT_EQ(rounder->getPosition().getX(), 44);
    EXPECT_EQ(rounder->getPosition().getY(), 4);
}

TEST_F(RounderTest, DrawsThePlusFifteenTimesThenTheCrossOnce) {
    openScreen(80);
    // No pointer is kept, as the world draws the new rounder by itself.
    new Rounder(Position(40, 10), 1, 1);
    GraphicsManager &graphics = GraphicsManager::getInstance();
    // 33 frames take in the crosses at 16 and 32 and the plus after each, which shows that the
    // cycle repeats.
    for (int frame = 1; frame <= 33; frame++) {
        WorldManager::getInstance().draw();
        EXPECT_EQ(starFormAt(40, 10), frame % 16 == 0 ? "cross" : "plus") << "frame " << frame;
        graphics.swapBuffers();
    }
}

} // namespace
