// The bouncer: its sweep across the band, its turns at the edges on wide and
// narrow screens, two steps a frame, and its star drawn in a 16-frame cycle.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Bouncer.h"
#include "Character.h"
#include "EnemyProbes.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "ScreenFixture.h"
#include "StepEvent.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

// Opens no screen itself: the bounds follow from the screen width, so each test picks its width
// before it makes a bouncer.
class BouncerTest : public ScreenFixture {
protected:
    // Columns after each of `steps` steps.
    static std::vector<int> sweep(Bouncer *bouncer, int steps) {
        std::vector<int> columns;
        for (int i = 0; i < steps; i++) {
            // Calls step directly, one move per call, where a step event would make two.
            bouncer->step();
            columns.push_back(bouncer->getPosition().getX());
        }
        return columns;
    }
};

TEST_F(BouncerTest, ConstructorSetsAFallingRedEnemy) {
    openScreen(80);
    Bouncer *bouncer = new Bouncer(Position(36, -30), 3);
    EXPECT_EQ(bouncer->getType(), "enemy");
    EXPECT_EQ(bouncer->getPosition().getX(), 36);
    EXPECT_EQ(bouncer->getPosition().getY(), -30);
    EXPECT_EQ(bouncer->getYVelocity(), 0.5f);
    EXPECT_EQ(bouncer->getXVelocity(), 0.0f);
    EXPECT_EQ(bouncer->getCollisionValue(), 2);
    EXPECT_EQ(bouncer->getDx(), 3);
}

TEST_F(BouncerTest, SweepTurnsOnceItStandsOnOrBeyondABound) {
    openScreen(80);
    Bouncer *bouncer = new Bouncer(Position(36, 0), 3);
    // The bouncer may overshoot a bound by part of a stride. From 48, still short of 50, it goes
    // on to 51 and only the next step turns it back. On the left it passes 30 and turns at 27,
    // beyond the bound of 29.
    const std::vector<int> expected = {39, 42, 45, 48, 51, 48, 45, 42, 39, 36, 33, 30, 27, 30, 33, 36};
    EXPECT_EQ(sweep(bouncer, static_cast<int>(expected.size())), expected);
    EXPECT_EQ(bouncer->getPosition().getY(), 0) << "its own moves are sideways only";
}

TEST_F(BouncerTest, BoundColumnsTurnAndInnerColumnsDoNot) {
    openScreen(80);
    struct Case {
        int column;
        int dx;
        int next;
    };
    // On 80 columns the bounds are 29 and 50.
    const Case cases[] = {{29, -1, 30}, {30, -1, 29}, {50, 1, 49}, {49, 1, 50}, {25, -2, 27}, {56, 3, 53}};
    // The turn comes before the move within one step, so a bouncer on a bound moves inwards at
    // once: 29 with dx -1 goes to 30. One far outside, at 56 with dx 3, likewise heads back to 53.
    for (const Case &c : cases) {
        Bouncer *bouncer = new Bouncer(Position(c.column, 0), c.dx);
        bouncer->step();
        EXPECT_EQ(bouncer->getPosition().getX(), c.next) << "from column " << c.column << " with dx " << c.dx;
    }
}

TEST_F(BouncerTest, NarrowScreenShakesOrSweepsFromBeyondTheBand) {
    openScreen(36);
    Bouncer *slow = new Bouncer(Position(22, 0), 1);
    Bouncer *fast = new Bouncer(Position(22, 0), 2);
    // The column alone decides a turn, whatever the direction. Column 22 sends the slow one to 21,
    // which turns it again, so it shakes between the two. The fast one's stride carries it from 22
    // to 20, where nothing turns it, and it sweeps down to 14 and back.
    EXPECT_EQ(sweep(slow, 8), (std::vector<int>{21, 22, 21, 22, 21, 22, 21, 22}));
    EXPECT_EQ(sweep(fast, 10), (std::vector<int>{20, 18, 16, 14, 16, 18, 20, 22, 20, 18}));
}

TEST_F(BouncerTest, StepEventStepsItTwice) {
    openScreen(80);
    Bouncer *bouncer = new Bouncer(Position(36, 4), 2);
    deliverStep();
    EXPECT_EQ(bouncer->getPosition().getX(), 40);
    deliverStep();
    EXPECT_EQ(bouncer->getPosition().getX(), 44);
    EXPECT_EQ(bouncer->getPosition().getY(), 4) << "falling is the world's business";
}

TEST_F(BouncerTest, ContactIsTestedBeforeTheMove) {
    openScreen(80);
    struct Case {
        int playerColumn;
        int marked;
    };
    // From column 47 (outside the middle strip, reach 3) the step moves to 49.
    const Case cases[] = {{44, 1}, {52, 0}};
    int row = 0;
    for (const Case &c : cases) {
        // Nothing is removed between the cases, so each gets rows of its own, out of reach of the
        // earlier player.
        row += 100;
        WorldManager &world = WorldManager::getInstance();
        const int before = world.getMarkedCount();
        Bouncer *bouncer = new Bouncer(Position(47, row), 2);
        Character *player = new Character;
        player->setPosition(Position(c.playerColumn, row));
        // With a shield the contact marks the bouncer, which is what the count measures.
        player->setPower(POWER_SHIELD);
        bouncer->step();
        EXPECT_EQ(bouncer->getPosition().getX(), 49);
        EXPECT_EQ(world.getMarkedCount() - before, c.marked) << "player at column " << c.playerColumn;
    }
}

TEST_F(BouncerTest, DrawsThePlusFifteenTimesThenTheCrossOnce) {
    openScreen(80);
    new Bouncer(Position(40, 10), 1);
    GraphicsManager &graphics = GraphicsManager::getInstance();
    // 33 frames take in the crosses at 16 and 32 and the plus after each, so a cycle that failed
    // to start over would show.
    for (int frame = 1; frame <= 33; frame++) {
        WorldManager::getInstance().draw();
        EXPECT_EQ(starFormAt(40, 10), frame % 16 == 0 ? "cross" : "plus") << "frame " << frame;
        graphics.swapBuffers();
    }
}

TEST_F(BouncerTest, CellsAboveTheScreenAreNotDrawn) {
    openScreen(80);
    Bouncer *bouncer = new Bouncer(Position(40, 0), 1);
    bouncer->draw();
    // The star spans rows -1 to 1 here. Its middle row lands on row 0 and its lower arm on row 1,
    // while the upper arm has no row to go to.
    EXPECT_EQ(TestTerminal::rowText(0).substr(38, 5), " -X- ");
    EXPECT_EQ(TestTerminal::rowText(1).substr(38, 5), "  |  ");
    EXPECT_EQ(TestTerminal::rowText(23).find_first_not_of(' '), std::string::npos) << "the top bar wrapped round";
}

} // namespace
