// The wall box: its place and width from the screen width, and its runs of
// A, V and H with the left corners left empty.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Character.h"
#include "Event.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "ScreenFixture.h"
#include "TestTerminal.h"
#include "WallBox.h"
#include "WorldManager.h"

namespace {

// Builds wall boxes for several screen widths and heights, draws them and reads the cells back.
// The position is the empty top left corner: the edges start one column to its right and run for
// the width, the bottom edge lies the height below the top one, and the sides fill the rows
// between. Place and width are taken from the screen in the constructor, so the screen must be
// open first.
class WallBoxTest : public ScreenFixture {
protected:
    // The glyph and colour pair of a cell as "A1"; "  " when blank.
    static std::string cell(int x, int y) {
        const char glyph = TestTerminal::glyphAt(x, y);
        if (glyph == ' ')
            return "  ";
        // This helper returns a string, so it can use only EXPECT here; a fatal assertion needs a
        // void function.
        EXPECT_TRUE(TestTerminal::boldAt(x, y)) << "at " << x << "," << y;
        return std::string(1, glyph) + std::to_string(TestTerminal::pairAt(x, y));
    }
};

TEST_F(WallBoxTest, FillsTheMiddleStripOfAnEightyColumnScreen) {
    openScreen(80);
    WallBox *box = new WallBox(14, 0.5f);
    EXPECT_EQ(box->getPosition().getX(), 34);
    EXPECT_EQ(box->getPosition().getY(), -30);
    // With the left side at column 34, a width of 11 puts the edges on columns 35 to 45 and the
    // right side on 45.
    EXPECT_EQ(box->getWidth(), 11);
    EXPECT_EQ(box->getHeight(), 14);
    EXPECT_EQ(box->getType(), "WallBox");
    EXPECT_EQ(box->getYVelocity(), 0.5f);
    EXPECT_EQ(box->getCollisionValue(), 2);
}

TEST_F(WallBoxTest, DrawsEdgesOfAAndVBetweenSidesOfH) {
    openScreen(80);
    WallBox *box = new WallBox(7, 0.5f);
    box->setPosition(Position(34, 5));
    box->draw();
    // The range goes one column past the box at either end, so an edge that is too long is
    // noticed.
    for (int x = 33; x <= 46; x++) {
        const bool edge = x >= 35 && x <= 45;
        EXPECT_EQ(cell(x, 5), edge ? "A1" : "  ") << "top edge, column " << x;
        EXPECT_EQ(cell(x, 12), edge ? "V1" : "  ") << "bottom edge, column " << x;
    }
    for (int y = 4; y <= 13; y++) {
        const bool side = y >= 6 && y <= 11;
        EXPECT_EQ(cell(34, y), side ? "H3" : "  ") << "left side, row " << y;
        // Rows 5 and 12 hold the ends of the edges in column 45, already checked above, so the
        // right side is looked at only between them.
        if (!side)
            continue;
        EXPECT_EQ(cell(45, y), "H3") << "right side, row " << y;
        EXPECT_EQ(TestTerminal::rowText(y).substr(35, 10), std::string(10, ' ')) << "inside, row " << y;
    }
}

TEST_F(WallBoxTest, FlatBoxesHaveNoSides) {
    openScreen(80);
    struct Case {
        int height;
        const char *top;
        const char *bottom;
    };
    // At height 1 the edges lie on neighbouring rows with no room for sides. At height 0 they
    // share row 5, and the V remains because it is drawn over the A.
    const Case cases[] = {{1, "A1", "V1"}, {0, "V1", "V1"}};
    GraphicsManager &graphics = GraphicsManager::getInstance();
    for (const Case &c : cases) {
        WallBox *box = new WallBox(c.height, 0.5f);
        box->setPosition(Position(34, 5));
        box->draw();
        EXPECT_EQ(cell(40, 5), c.top) << "height " << c.height;
        EXPECT_EQ(cell(40, 5 + c.height), c.bottom) << "height " << c.height;
        EXPECT_EQ(cell(34, 5), "  ") << "height " << c.height;
        EXPECT_EQ(cell(34, 6), "  ") << "height " << c.height;
        EXPECT_EQ(TestTerminal::rowText(7).find_first_not_of(' '), std::string::npos) << "height " << c.height;
        graphics.swapBuffers();
        // The box is deleted before the next height is tried, so one box at a time is in the
        // world.
        WorldManager::getInstance().markForDelete(box);
        WorldManager::getInstance().update();
    }
}

TEST_F(WallBoxTest, NarrowScreenDrawsOnlyItsSidesInOneColumn) {
    openScreen(12);
    WallBox *box = new WallBox(3, 0.5f);
    // With width 0 the edges have no cells and both sides fall on column 6. Height 3 leaves rows 6
    // and 7 between the edge rows 5 and 8.
    EXPECT_EQ(box->getWidth(), 0);
    EXPECT_EQ(box->getPosition().getX(), 6);
    box->setPosition(Position(6, 5));
    box->draw();
    const char *expected[] = {"            ", "      H     ", "      H     ", "            "};
    for (int y = 5; y <= 8; y++)
        EXPECT_EQ(TestTerminal::rowText(y), expected[y - 5]) << "row " << y;
}

TEST_F(WallBoxTest, StepNeverRemovesItEvenForAProtectedPlayer) {
    openScreen(80);
    WallBox *box = new WallBox(7, 0.5f);
    box->setPosition(Position(34, 5));
    Character *player = new Character;
    player->unregisterInterest(STEP_EVENT);
    // The player stands on the box's own position with the shield on, so neither distance nor a
    // lack of power can explain why nothing is marked.
    player->setPosition(Position(34, 5));
    player->setPower(POWER_SHIELD);
    box->step();
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 0);
    EXPECT_EQ(player->getState(), ENTERING);
}

} // namespace
