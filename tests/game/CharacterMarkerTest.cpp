// The marker of a character above the screen, read back from the real
// window: "^" and the height on row 0 in its column and colour, only while
// no cell of its figure is on the screen, and over any enemy entering row 0.
#include <string>

#include <gtest/gtest.h>

#include "Block.h"
#include "Character.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "PlayFixture.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

using CharacterMarkerTest = PlayFixture;

enum Pose { FLYING, RESTING, YELLOW, DYING_NOW, SUPER_PHASE };

// Brings the character into the pose through its own actions instead of forcing a state. Some of
// these steps move it, so the caller sets the position afterwards.
Character *characterFor(Pose pose) {
    Character *character = new Character;
    if (pose == RESTING) {
        // The limit of 30 steps keeps a character that fails to land from hanging the test.
        for (int i = 0; i < 30 && character->getState() != ON_WALL; i++)
            character->step();
    }
    if (pose == YELLOW)
        character->setPower(POWER_DOUBLE_SCORE);
    if (pose == DYING_NOW)
        character->playerDie();
    if (pose == SUPER_PHASE) {
        character->setPower(POWER_SUPER);
        // The power alone does not begin the super phase; the next step does.
        character->step();
    }
    return character;
}

} // namespace

// A flying figure covers rows y and y + 1, so at -2 its lower row is -1 and the marker shows,
// while at -1 it reaches row 0 and the marker goes. The marker must also fit the row: from column
// 78 there is room for ^5 in 78 and 79, but ^12 would need column 80, so only ^ remains.
TEST_F(CharacterMarkerTest, MarksTheColumnAndHeightOnlyWhileTheWholeFigureIsAbove) {
    const struct {
        const char *name;
        Pose pose;
        int x;
        int y;
        const char *marker; // empty: no marker
        int pair;
    } cases[] = {
        {"flying, lower row just above", FLYING, 40, -2, "^2", 4},
        {"flying, lower row on row 0", FLYING, 40, -1, "", 4},
        {"flying, far above", FLYING, 40, -15, "^15", 4},
        {"resting, lowest cell just above", RESTING, 27, -2, "^2", 4},
        {"resting, lowest cell on row 0", RESTING, 27, -1, "", 4},
        {"yellow", YELLOW, 40, -30, "^30", 3},
        {"dying", DYING_NOW, 40, -3, "^3", 6},
        {"super, beam and all above", SUPER_PHASE, 40, -2, "^2", 5},
        {"room for the height to the last column", FLYING, 78, -5, "^5", 4},
        {"no room for the height", FLYING, 78, -12, "^", 4},
        {"last column", FLYING, 79, -5, "^", 4},
    };
    WorldManager &world = WorldManager::getInstance();
    for (const auto &c : cases) {
        Character *character = characterFor(c.pose);
        character->setPosition(Position(c.x, c.y));
        // Wipes what the previous case drew, since no frame is completed here that would clear the
        // window.
        werase(GraphicsManager::getInstance().getBuffer());
        world.draw();
        GameManager::getInstance().drawOverlays();
        const std::string row = TestTerminal::rowText(0);
        const std::string marker = c.marker;
        if (marker.empty()) {
            EXPECT_EQ(std::string::npos, row.find('^')) << c.name << ": " << row;
            // Without a marker the figure itself must fill the cell, which shows that the marker
            // is missing because the figure is visible.
            EXPECT_NE(' ', TestTerminal::glyphAt(c.x, 0)) << c.name << ": the figure is not on row 0";
        } else {
            // The whole row is compared, so stray cells beside the marker fail too.
            std::string expected(80, ' ');
            expected.replace(static_cast<size_t>(c.x), marker.size(), marker);
            EXPECT_EQ(expected, row) << c.name;
            for (int i = 0; i < static_cast<int>(marker.size()); i++) {
                EXPECT_EQ(c.pair, TestTerminal::pairAt(c.x + i, 0)) << c.name << ", cell " << i;
                EXPECT_TRUE(TestTerminal::boldAt(c.x + i, 0)) << c.name << ", cell " << i;
            }
        }
        emptyWorld();
    }
}

TEST_F(CharacterMarkerTest, EnemiesEnteringRowZeroNeverCoverTheMarker) {
    const struct {
        int columns;
        int rows;
        int x;
        const char *marker;
    } sizes[] = {{80, 24, 40, "^15"}, {120, 40, 60, "^15"}, {40, 12, 20, "^15"}, {40, 12, 38, "^"}};
    for (const auto &s : sizes) {
        const std::string name = std::to_string(s.columns) + "x" + std::to_string(s.rows) + " at " +
                                 std::to_string(s.x);
        useScreen(s.columns, s.rows);
        Character *character = characterFor(FLYING);
        character->setPosition(Position(s.x, -15));
        // Made after the character, so the world draws it later: its lower
        // row lies on row 0 over every cell of the marker.
        Block *block = new Block(false, 0.0f);
        // The block extends right from its anchor, so it covers columns x - 1 to x + 2 and the
        // three cells of ^15 lie under it. Its speed of 0 keeps it from falling out of row 0
        // during the frame.
        block->setPosition(Position(s.x - 1, 0));
        GameManager::getInstance().runFrame(step);
        const std::string marker = s.marker;
        for (int i = 0; i < static_cast<int>(marker.size()); i++) {
            // Reads curscr, the curses record of what the terminal shows, because the frame has
            // already been finished and its drawing window is no longer the thing to judge.
            const chtype cell = mvwinch(curscr, 0, s.x + i);
            EXPECT_EQ(marker[static_cast<size_t>(i)], static_cast<char>(cell & A_CHARTEXT)) << name << ", cell " << i;
            EXPECT_EQ(4, PAIR_NUMBER(cell & A_COLOR)) << name << ", cell " << i;
            EXPECT_TRUE((cell & A_BOLD) != 0) << name << ", cell " << i;
        }
        // The block's cell left of the marker is still drawn.
        EXPECT_EQ('|', static_cast<char>(mvwinch(curscr, 0, s.x - 1) & A_CHARTEXT)) << name;
        emptyWorld();
    }
}
