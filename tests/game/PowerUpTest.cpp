// The power token: where it spawns, how it blinks, who picks it up and what
// that hands over, and the sparkle that follows a pick-up.
#include <string>

#include <gtest/gtest.h>

#include "Character.h"
#include "EnemyProbes.h"
#include "EventCollision.h"
#include "EventKeyboard.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "PowerUp.h"
#include "ScreenFixture.h"
#include "ScriptedPicks.h"
#include "StepEvent.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

// Builds power tokens on an 80-column test screen, then steps, draws or sends events to them and
// checks the player's power, the game step, the cells drawn and the objects marked for deletion.
// Tests that depend on the power script the picks the constructor takes, and most then move the
// token to a handy place. A token's step looks for the player, hands over the power and from then
// on draws a sparkle until the token marks itself for deletion. The managers are shared
// singletons, so marks, objects and a changed game step last from one loop round to the next
// unless a test resets them.
struct Kind {
    int power;
    char glyph;
    int pair;
};
const Kind kKinds[] = {{POWER_DOUBLE_SCORE, '2', 3}, {POWER_SHIELD, 'X', 2}, {POWER_SUPER, 'S', 5}};

class PowerUpTest : public ScreenFixture {
protected:
    // The base set-up runs before the screen is opened. The width of 80 matters because the
    // expected spawn columns lie around column 40, and the game step starts at 30 so that a
    // halving shows as 15.
    void SetUp() override {
        ScreenFixture::SetUp();
        openScreen(80);
        GameManager::getInstance().setGameStep(30);
    }

    // A token of the given power: its picks are the column, then the power.
    static PowerUp *tokenOfPower(int power, Position at) {
        // The constructor takes both picks, so the script must exist before the token and is
        // needed no longer than this function. Column pick 0 is only a filler, as the position is
        // set right afterwards.
        ScriptedPicks picks({0, power});
        PowerUp *token = new PowerUp;
        token->setPosition(at);
        return token;
    }

    static Character *placePlayer(Position at) {
        Character *player = new Character;
        // Without step events the player stays as placed when a step is delivered to the world. A
        // test that needs it to step calls step() directly.
        player->unregisterInterest(STEP_EVENT);
        player->setPosition(at);
        return player;
    }

    // The 5x3 cells around (x, y), rows joined by ';', as glyphs.
    static std::string area(int x, int y) {
        std::string text;
        for (int dy = -1; dy <= 1; dy++) {
            // The cut starts two columns left of the middle, so x must be at least 2; a negative
            // start would become a huge unsigned one and substr would throw.
            text += TestTerminal::rowText(y + dy).substr(x - 2, 5);
            text += ';';
        }
        return text;
    }

    // Whether every drawn cell of the 5x3 area is in the pair, bold.
    static bool areaDrawnIn(int x, int y, int pair) {
        // Blank cells are passed over, so an empty area also gives true. Callers therefore compare
        // the text from area() as well.
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -2; dx <= 2; dx++)
                if (TestTerminal::glyphAt(x + dx, y + dy) != ' ' &&
                    (TestTerminal::pairAt(x + dx, y + dy) != pair || !TestTerminal::boldAt(x + dx, y + dy)))
                    return false;
        return true;
    }
};

// The first pick, of ten, is the column around the middle; the second, of
// three, the power. The raw numbers are reduced with the remainder.
TEST_F(PowerUpTest, SpawnsAboveTheMiddleWithThePickedColumnAndPower) {
    struct Case {
        long columnPick, powerPick;
        int column, power;
    };
    // The column is 36 plus the first pick modulo 10, the power the second pick modulo 3. Picks 13
    // and 5 give 36 + 3 = 39 and power 2; 2147483647 leaves 7, hence column 43.
    const Case cases[] = {{0, 0, 36, 0}, {4, 1, 40, 1}, {9, 2, 45, 2}, {13, 5, 39, 2}, {2147483647, 2147483646, 43, 0}};
    for (const Case &c : cases) {
        ScriptedPicks picks({c.columnPick, c.powerPick});
        PowerUp *token = new PowerUp;
        const std::string row = "picks " + std::to_string(c.columnPick) + ", " + std::to_string(c.powerPick);
        EXPECT_EQ(token->getPosition().getX(), c.column) << row;
        EXPECT_EQ(token->getPosition().getY(), -30) << row;
        EXPECT_EQ(token->getPower(), c.power) << row;
        // The table is indexed by the power number, so the order of kKinds must follow the numbers
        // 0, 1 and 2.
        EXPECT_EQ(token->getColor(), kKinds[c.power].pair) << row;
        // Nothing may be left over: a constructor that took fewer picks would shift the meaning of
        // the numbers in the script.
        EXPECT_EQ(picks.left(), 0u) << row;
    }
}

TEST_F(PowerUpTest, ConstructorSetsAFastFallingToken) {
    PowerUp *token = new PowerUp;
    EXPECT_EQ(token->getType(), "powerup");
    EXPECT_EQ(token->getYVelocity(), 1.0f);
    EXPECT_EQ(token->getCollisionValue(), 3);
    EXPECT_FALSE(token->isCaught());
    EXPECT_EQ(token->getTicks(), 0);
    // The same count must drop to 0 once a token is destroyed, which the last test checks.
    EXPECT_EQ(entriesAnywhere(token), 3);
}

TEST_F(PowerUpTest, DrawsItsGlyphBetweenBarsUnderALid) {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    for (const Kind &kind : kKinds) {
        PowerUp *token = tokenOfPower(kind.power, Position(40, 10));
        token->draw();
        EXPECT_EQ(area(40, 10), std::string("  _  ;") + " |" + kind.glyph + "| ;     ;") << "power " << kind.power;
        EXPECT_TRUE(areaDrawnIn(40, 10, kind.pair)) << "power " << kind.power;
        // The swap empties the buffer, so the next kind's picture is not mixed with this one.
        graphics.swapBuffers();
        WorldManager::getInstance().markForDelete(token);
        WorldManager::getInstance().update();
    }
}

TEST_F(PowerUpTest, BlinksOutOneFrameInThirtyTwo) {
    PowerUp *token = new PowerUp;
    token->setYVelocity(0);
    token->setPosition(Position(40, 10));
    std::string missing;
    for (int frame = 1; frame <= 64; frame++) {
        WorldManager::getInstance().draw();
        // Row 9 holds the lid, one row above the token's position, so a blank there means that the
        // token was not drawn in this frame.
        if (TestTerminal::glyphAt(40, 9) == ' ')
            missing += std::to_string(frame) + " ";
        GraphicsManager::getInstance().swapBuffers();
    }
    EXPECT_EQ(missing, "32 64 ");
}

TEST_F(PowerUpTest, IsCaughtWithinFourCells) {
    struct Case {
        int dx, dy;
        bool caught;
    };
    // The reach is a straight-line distance with 4 included. (2, 3) is about 3.6 away and counts
    // although its steps add up to 5, while (3, 3) is about 4.2 away and does not although neither
    // offset exceeds 4.
    const Case cases[] = {{4, 0, true}, {0, -4, true}, {2, 3, true}, {5, 0, false}, {3, 3, false}, {0, 0, true}};
    int row = 0;
    for (const Case &c : cases) {
        // Tokens and players of earlier rounds stay in the world, so each round moves 100 rows on,
        // far out of their reach.
        row += 100;
        PowerUp *token = tokenOfPower(POWER_SHIELD, Position(40, row));
        Character *player = placePlayer(Position(40 + c.dx, row + c.dy));
        token->step();
        EXPECT_EQ(token->isCaught(), c.caught) << "player at " << c.dx << "," << c.dy;
        EXPECT_EQ(player->getPower(), c.caught ? POWER_SHIELD : POWER_NONE) << "player at " << c.dx << "," << c.dy;
    }
}

TEST_F(PowerUpTest, PickUpHandsOverThePowerAndDoubleScoreHalvesTheGameStep) {
    int row = 0;
    for (const Kind &kind : kKinds) {
        row += 100;
        // The double score round leaves the step at 15, which would spoil the expected 30 of the
        // rounds after it.
        GameManager::getInstance().setGameStep(30);
        PowerUp *token = tokenOfPower(kind.power, Position(40, row));
        Character *player = placePlayer(Position(41, row));
        token->step();
        EXPECT_TRUE(token->isCaught()) << "power " << kind.power;
        EXPECT_EQ(player->getPower(), kind.power) << "power " << kind.power;
        EXPECT_EQ(GameManager::getInstance().getGameStep(), kind.power == POWER_DOUBLE_SCORE ? 15 : 30)
            << "power " << kind.power;
    }
}

TEST_F(PowerUpTest, PlayerInItsSuperPhaseCannotPickUp) {
    PowerUp *token = tokenOfPower(POWER_DOUBLE_SCORE, Position(40, 10));
    Character *player = placePlayer(Position(40, 10));
    player->setPower(POWER_SUPER);
    // The player's own step changes its type to "super", so it must come before the token's step.
    // The two share a cell, so distance cannot be what prevents the catch.
    player->step();
    ASSERT_EQ(player->getType(), "super");
    token->step();
    EXPECT_FALSE(token->isCaught());
    EXPECT_EQ(player->getPower(), POWER_SUPER);
    EXPECT_EQ(GameManager::getInstance().getGameStep(), 30);
}

// The sparkle pictures, 5x3 around the token, by the last tick of each phase.
struct Phase {
    // The last tick is included: the first picture covers ticks 1 to 4, the second 5 to 9.
    int lastTick;
    const char *picture;
};
const Phase kPhases[] = {
    {4, "  *  ; *** ;  *  ;"},
    {9, " *** ; *.* ; .** ;"},
    {14, " * . ;.   *; * * ;"},
    {19, "    *;*    ;     ;"},
};
const char kBlank[] = "     ;     ;     ;";

// Takes the first phase whose last tick is not yet past, so kPhases must stay in rising order.
// Tick 5 skips the entry for 4 and gets the one for 9; ticks from 20 on get the blank picture.
const char *phasePicture(int tick) {
    for (const Phase &p : kPhases)
        if (tick <= p.lastTick)
            return p.picture;
    return kBlank;
}

TEST_F(PowerUpTest, SparklesThroughItsPhasesThenLeaves) {
    PowerUp *token = tokenOfPower(POWER_SUPER, Position(40, 10));
    Character *player = placePlayer(Position(40, 12));
    token->step();
    ASSERT_TRUE(token->isCaught());
    // The player has to leave the token's reach, or each step would catch it again and set the
    // ticks back to 0.
    player->setPosition(Position(10, 10));
    WorldManager &world = WorldManager::getInstance();
    GraphicsManager &graphics = GraphicsManager::getInstance();
    for (int tick = 1; tick <= 19; tick++) {
        // It keeps falling while it sparkles, and the sparkle follows it.
        const Position at(40, 10 + 2 * (tick / 4));
        token->setPosition(at);
        token->step();
        EXPECT_EQ(area(at.getX(), at.getY()), phasePicture(tick)) << "tick " << tick;
        EXPECT_TRUE(areaDrawnIn(at.getX(), at.getY(), 5)) << "tick " << tick;
        EXPECT_EQ(world.getMarkedCount(), 0) << "tick " << tick;
        graphics.swapBuffers();
        // The swap has just wiped the sparkle, so whatever appears now could only come from
        // draw(), which must show nothing for a caught token.
        token->draw();
        EXPECT_EQ(area(at.getX(), at.getY()), kBlank) << "a caught token was drawn at tick " << tick;
    }
    // The twentieth step after the catch draws nothing and marks the token. Row 18 is where tick
    // 19 left it: 10 + 2 * (19 / 4).
    token->step();
    EXPECT_EQ(area(40, 18), kBlank);
    EXPECT_EQ(world.getMarkedCount(), 1);
}

TEST_F(PowerUpTest, SparkleRestartsWhileThePlayerStaysInReach) {
    PowerUp *token = tokenOfPower(POWER_DOUBLE_SCORE, Position(40, 10));
    Character *player = placePlayer(Position(40, 13));
    token->step();
    ASSERT_TRUE(token->isCaught());
    GraphicsManager &graphics = GraphicsManager::getInstance();
    // 25 steps are more than the 20 that an undisturbed sparkle lasts, so the token would be
    // marked within the loop if the ticks were not set back.
    for (int i = 1; i <= 25; i++) {
        // Power and game step are put back before each step, so the checks below see a fresh
        // handover and not the result of the previous one.
        player->setPower(POWER_NONE);
        GameManager::getInstance().setGameStep(30);
        token->step();
        EXPECT_EQ(area(40, 10), phasePicture(1)) << "step " << i;
        EXPECT_EQ(token->getTicks(), 0) << "step " << i;
        EXPECT_EQ(player->getPower(), POWER_DOUBLE_SCORE) << "step " << i;
        EXPECT_EQ(GameManager::getInstance().getGameStep(), 15) << "step " << i;
        graphics.swapBuffers();
    }
    player->setPosition(Position(10, 10));
    int steps = 0;
    // The limit of 100 ends the loop if the token is never marked. From tick 0 it takes 19
    // sparkling steps and one that marks, hence 20.
    while (WorldManager::getInstance().getMarkedCount() == 0 && steps < 100) {
        token->step();
        steps++;
    }
    EXPECT_EQ(steps, 20);
}

TEST_F(PowerUpTest, CollisionWithThePlayerRemovesBoth) {
    struct Case {
        const char *first;
        const char *second;
        int marked;
    };
    const Case cases[] = {{"player", "powerup", 2}, {"powerup", "player", 2}, {"powerup", "Wall", 0}};
    for (const Case &c : cases) {
        WorldManager &world = WorldManager::getInstance();
        // Marks pile up because update() is not called between the cases, so only the difference
        // counts.
        const int before = world.getMarkedCount();
        PowerUp *token = new PowerUp;
        Object *first = new Object;
        first->setType(c.first);
        Object *second = new Object;
        second->setType(c.second);
        EventCollision collision(first, second, Position());
        collision.setType(COLLISION_EVENT);
        // The token reacts to the types of the two objects in the event, in either order, even
        // though it is neither of them here. It reports the event as handled even when a wall
        // leaves nothing to remove.
        EXPECT_EQ(token->eventHandler(&collision), 1);
        EXPECT_EQ(world.getMarkedCount() - before, c.marked) << c.first << " meets " << c.second;
    }
}

TEST_F(PowerUpTest, OutRemovesOnlyBelowTheBottomRow) {
    const int vertical = GraphicsManager::getInstance().getVertical();
    struct Case {
        int row;
        int marked;
    };
    // The row equal to getVertical() still counts as inside, and one further down removes the
    // token. Row -30, where tokens spawn, must not remove it, or a token could be lost before it
    // reaches the screen.
    const Case cases[] = {{vertical, 0}, {vertical + 1, 1}, {-30, 0}};
    for (const Case &c : cases) {
        const int before = WorldManager::getInstance().getMarkedCount();
        PowerUp *token = new PowerUp;
        token->setPosition(Position(40, c.row));
        Event out;
        out.setType(OUT_EVENT);
        EXPECT_EQ(token->eventHandler(&out), 1);
        EXPECT_EQ(WorldManager::getInstance().getMarkedCount() - before, c.marked) << "row " << c.row;
    }
}

TEST_F(PowerUpTest, StepEventRunsTheStepAndOtherEventsAreIgnored) {
    PowerUp *token = new PowerUp;
    token->setPosition(Position(40, 10));
    // The player shares the token's cell, so a step run by mistake for the keyboard event would
    // show up as a catch.
    placePlayer(Position(40, 10));
    EventKeyboard key;
    key.setType(KEYBOARD_EVENT);
    EXPECT_EQ(token->eventHandler(&key), 0);
    EXPECT_FALSE(token->isCaught());
    deliverStep();
    EXPECT_TRUE(token->isCaught());
}

TEST_F(PowerUpTest, DestroyedTokenLeavesEveryList) {
    PowerUp *token = new PowerUp;
    PowerUp *other = new PowerUp;
    WorldManager::getInstance().markForDelete(token);
    // Marking alone deletes nothing; update() carries out the deletion. The second token shows
    // that only the marked one's entries go.
    WorldManager::getInstance().update();
    EXPECT_EQ(entriesAnywhere(token), 0);
    EXPECT_EQ(entriesAnywhere(other), 3);
    EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 1);
}

} // namespace
