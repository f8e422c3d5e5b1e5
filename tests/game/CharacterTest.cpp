// The player character on a real 80x24 screen: keys, leaps, landings, the
// slide, dying, the power timer and super phase, and what it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <curses.h>

#include "Character.h"
#include "EventKeyboard.h"
#include "GameManager.h"
#include "GameOver.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "ObjectListIterator.h"
#include "StepEvent.h"
#include "TestTerminal.h"
#include "Wall.h"
#include "WallBox.h"
#include "WorldManager.h"

namespace {

// On 80 columns: walls at 26 and 53, the character rests at 27 and 52.
const int LEFT_REST = 27;
const int RIGHT_REST = 52;

// Hands the event straight to the one object. No other object steps and the world does not update,
// so a test can count this object's steps exactly.
void stepOnce(Object *o) {
    StepEvent step;
    o->eventHandler(&step);
}

// Returns what the handler returned, so a test can tell a key that was taken (1) from an event
// that was ignored (0).
int press(Object *o, int key) {
    EventKeyboard k;
    k.setType(KEYBOARD_EVENT);
    k.setKey(key);
    return o->eventHandler(&k);
}

// Walks through the manager's event slots and compares pointers without following them, so it can
// also be asked about an object the world has already removed.
bool isRegistered(const Manager &manager, const std::string &name, const Object *o) {
    for (int slot = 0; slot < manager.getEventCount(); slot++) {
        if (manager.getEventName(slot) != name)
            continue;
        for (ObjectListIterator it(manager.getEventList(slot)); !it.isDone(); it.next())
            if (it.currentObject() == o)
                return true;
    }
    return false;
}

bool registeredAnywhere(const Object *o) {
    // Asks both managers about both events, so a registration left with the wrong manager would be
    // found as well.
    for (const std::string &name : {STEP_EVENT, KEYBOARD_EVENT})
        if (isRegistered(GameManager::getInstance(), name, o) || isRegistered(InputManager::getInstance(), name, o))
            return true;
    return false;
}

int countGameOvers() {
    int n = 0;
    // Works on a list held in a local variable, which has to outlive the iterator that points to
    // it.
    ObjectList all = WorldManager::getInstance().getAllObjects();
    for (ObjectListIterator it(&all); !it.isDone(); it.next())
        if (dynamic_cast<GameOver *>(it.currentObject()) != nullptr)
            n++;
    return n;
}

// Returns the lines that contain the needle, in the order of the text and without their newlines.
// The order matters to the registration test, which reads the log by index.
std::vector<std::string> linesWith(const std::string &text, const std::string &needle) {
    std::vector<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline ends at the end of the text. The start then moves one past
        // that end, which stops the loop.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find(needle) != std::string::npos)
            found.push_back(line);
        start = end + 1;
    }
    return found;
}

class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(term.startScreen()); }

    // The opening throw ends on the left wall; the row is then put on screen.
    Character *onLeftWall(int row) {
        // The opening throw takes three steps to land on 80 columns; ten is a limit that keeps a
        // failure from looping on. The loop stops on the landing step, so no step on the wall has
        // run yet and tests can count theirs from zero.
        Character *c = new Character;
        for (int i = 0; i < 10 && c->getState() != ON_WALL; i++)
            stepOnce(c);
        EXPECT_EQ(c->getState(), ON_WALL);
        // The throw lands on row -6, above the screen, so the row is set only after the landing.
        c->setPosition(Position(LEFT_REST, row));
        return c;
    }

    // The opening throw goes left, so the right wall can only be reached by a jump across from the
    // left one. The row is set again at the end because the jump has changed it.
    Character *onRightWall(int row) {
        Character *c = onLeftWall(row);
        press(c, KEY_RIGHT);
        for (int i = 0; i < 10 && c->getState() != ON_WALL; i++)
            stepOnce(c);
        EXPECT_EQ(c->getPosition().getX(), RIGHT_REST);
        c->setPosition(Position(RIGHT_REST, row));
        return c;
    }

    TestTerminal term{80, 24};
};

TEST_F(CharacterTest, StartsAtScreenCentreReadyForTheOpeningThrow) {
    Character c;
    EXPECT_EQ(c.getPosition().getX(), 40);
    EXPECT_EQ(c.getPosition().getY(), 12);
    EXPECT_EQ(c.getType(), "player");
    EXPECT_EQ(c.getCollisionValue(), 1);
    EXPECT_EQ(c.getState(), ENTERING);
    EXPECT_EQ(c.getDirection(), -1);
    EXPECT_EQ(c.getXStep(), -5);
    EXPECT_EQ(c.getYStep(), -7);
    EXPECT_EQ(c.getKeyCombo(), 0);
    EXPECT_EQ(c.getPower(), POWER_NONE);
    EXPECT_EQ(c.getPowerTimer(), 0);
    EXPECT_EQ(c.getXVelocity(), 0);
    EXPECT_EQ(c.getYVelocity(), 0);
}

TEST_F(CharacterTest, RegistersKeyboardThenStepAndWithdrawsStepThenKeyboard) {
    TempWorkDir dir;
    // The log has to be running before the character is made, or its two registrations would be
    // missing from the lines read below.
    LogManager::getInstance().startUp(true);
    Character *c = new Character;
    EXPECT_TRUE(isRegistered(InputManager::getInstance(), KEYBOARD_EVENT, c));
    EXPECT_TRUE(isRegistered(GameManager::getInstance(), STEP_EVENT, c));

    WorldManager &world = WorldManager::getInstance();
    // Marking alone removes nothing. The update destroys the character, which withdraws both
    // registrations and brings up the game-over screen.
    world.markForDelete(c);
    world.update();
    EXPECT_FALSE(registeredAnywhere(c));
    EXPECT_EQ(countGameOvers(), 1);

    const std::vector<std::string> lines = linesWith(dir.readLog(), "event_name is");
    // The first four matching lines hold the order under test: keyboard and step added, then step
    // and keyboard removed. Further lines are allowed.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[0].find(KEYBOARD_EVENT), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(STEP_EVENT), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("REMOVED"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(STEP_EVENT), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("REMOVED"), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find(KEYBOARD_EVENT), std::string::npos) << lines[3];
}

TEST_F(CharacterTest, OpeningThrowRisesLeftwardsAndLandsOnLeftWall) {
    Character c;
    // The throw starts at (40, 12) with steps of -5 and -7, and gravity adds 1 to the vertical
    // step each time: rows 12 - 7 = 5, 5 - 6 = -1 and -1 - 5 = -6. The third step would reach
    // column 25 and is held at 27.
    const int expected[][2] = {{35, 5}, {30, -1}, {LEFT_REST, -6}};
    for (int i = 0; i < 3; i++) {
        stepOnce(&c);
        EXPECT_EQ(c.getPosition().getX(), expected[i][0]) << "step " << i + 1;
        EXPECT_EQ(c.getPosition().getY(), expected[i][1]) << "step " << i + 1;
    }
    EXPECT_EQ(c.getState(), ON_WALL);
    EXPECT_EQ(c.getDirection(), -1);
    // Landing stops the sideways motion and leaves a vertical step of 1, the speed from which the
    // next launch is worked out.
    EXPECT_EQ(c.getXStep(), 0);
    EXPECT_EQ(c.getYStep(), 1);
}

TEST_F(CharacterTest, JumpCrossesInThreeStepsClampedToTheOppositeWall) {
    Character *c = onLeftWall(15);
    press(c, KEY_RIGHT);
    // A plain jump moves 10 columns a step and rises by 5, 4 and 3 rows: 15 to 10, 6 and 3. The
    // third step would end in column 57 and is held at the rest column 52.
    const int there[][2] = {{37, 10}, {47, 6}, {RIGHT_REST, 3}};
    for (int i = 0; i < 3; i++) {
        EXPECT_NE(c->getState(), ON_WALL) << "landed early, before step " << i + 1;
        stepOnce(c);
        EXPECT_EQ(c->getPosition().getX(), there[i][0]) << "rightward step " << i + 1;
        EXPECT_EQ(c->getPosition().getY(), there[i][1]) << "rightward step " << i + 1;
    }
    EXPECT_EQ(c->getState(), ON_WALL);
    EXPECT_EQ(c->getDirection(), 1);

    // The landing row was 3, so the character is put back on row 15 before the return jump.
    c->setPosition(Position(RIGHT_REST, 15));
    press(c, KEY_RIGHT);
    EXPECT_EQ(c->getState(), ON_WALL) << "a jump into its own wall is refused";
    press(c, KEY_LEFT);
    const int back[] = {42, 32, LEFT_REST};
    for (int i = 0; i < 3; i++) {
        stepOnce(c);
        EXPECT_EQ(c->getPosition().getX(), back[i]) << "leftward step " << i + 1;
    }
    EXPECT_EQ(c->getState(), ON_WALL);
    EXPECT_EQ(c->getDirection(), -1);
}

// On 96 columns the rests, 33 and 63, are three leaps apart: a leap that
// ends exactly on the far rest column lands there.
class WideCorridorCharacterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(term.startScreen()); }
    TestTerminal term{96, 30};
};

TEST_F(WideCorridorCharacterTest, LeapEndingExactlyOnTheFarRestColumnLandsThere) {
    Character *c = new Character;
    for (int i = 0; i < 10 && c->getState() != ON_WALL; i++)
        stepOnce(c);
    // The centre is column 48, and three steps of 5 lead to 48 - 15 = 33. No clamping is involved,
    // so this landing tests the exact hit as well.
    ASSERT_EQ(c->getPosition().getX(), 33) << "the opening throw ends exactly on the left rest column";
    c->setPosition(Position(33, 15));
    struct Leg {
        int key;
        int columns[3];
        int direction;
    };
    // The legs run in order on the same character, the second starting where the first landed.
    // Each covers 30 columns, 33 to 63 and back, so a landing test that wanted the column to be
    // passed, not just reached, would miss them.
    const Leg legs[] = {{KEY_RIGHT, {43, 53, 63}, 1}, {KEY_LEFT, {53, 43, 33}, -1}};
    for (const Leg &leg : legs) {
        press(c, leg.key);
        for (int i = 0; i < 3; i++) {
            EXPECT_NE(c->getState(), ON_WALL) << "landed early, before step " << i + 1;
            stepOnce(c);
            EXPECT_EQ(c->getPosition().getX(), leg.columns[i]) << "direction " << leg.direction << ", step " << i + 1;
        }
        EXPECT_EQ(c->getState(), ON_WALL) << "direction " << leg.direction;
        EXPECT_EQ(c->getDirection(), leg.direction);
        // Each crossing rises 12 rows, so without this the second leg would start on row 3.
        c->setPosition(Position(c->getPosition().getX(), 15));
    }
}

TEST_F(CharacterTest, LaunchSpeedFollowsTheKeyCombination) {
    struct Case {
        const char *name;
        bool fromRight;
        std::vector<int> keys;
        int state;
        int keyCombo;
        int yStep;
    };
    // Left counts 10 and right 20, and they add up; up counts 1 and down 2, and the later one
    // replaces the other. So down, up, right gives 21, not 23. A refused arrow still counts: left
    // and then right from the left wall gives 30, a combination with no launch speed, and the
    // character leaves with the 1 it had from landing.
    const Case cases[] = {
        {"right", false, {KEY_RIGHT}, JUMPING, 20, -5},
        {"up, right", false, {KEY_UP, KEY_RIGHT}, JUMPING, 21, -7},
        {"down, right", false, {KEY_DOWN, KEY_RIGHT}, JUMPING, 22, 2},
        {"left (refused), right", false, {KEY_LEFT, KEY_RIGHT}, JUMPING, 30, 1},
        {"left, refused", false, {KEY_LEFT}, ON_WALL, 10, 1},
        {"up, left, refused", false, {KEY_UP, KEY_LEFT}, ON_WALL, 11, 1},
        {"left from the right wall", true, {KEY_LEFT}, JUMPING, 10, -5},
        {"up, left from the right wall", true, {KEY_UP, KEY_LEFT}, JUMPING, 11, -7},
        {"down, left from the right wall", true, {KEY_DOWN, KEY_LEFT}, JUMPING, 12, 2},
        {"down, up, right: the last of up and down counts", false, {KEY_DOWN, KEY_UP, KEY_RIGHT}, JUMPING, 21, -7},
    };
    for (const Case &k : cases) {
        // Each case starts with a new character, so no keys carry over. For one from the right
        // wall, the right arrow of its first crossing is forgotten by now, or left would give 30
        // instead of 10.
        Character *c = k.fromRight ? onRightWall(10) : onLeftWall(10);
        for (int key : k.keys)
            press(c, key);
        EXPECT_EQ(c->getState(), k.state) << k.name;
        EXPECT_EQ(c->getKeyCombo(), k.keyCombo) << k.name;
        EXPECT_EQ(c->getYStep(), k.yStep) << k.name;
    }
}

TEST_F(CharacterTest, JumpFliesTenColumnsAStepUnderGravity) {
    Character *c = onLeftWall(15);
    // Down comes first because the right arrow launches at once and reads the combination at that
    // moment. The launch step is 2, so the first move goes from row 15 to 17 and gravity then
    // makes it 3.
    press(c, KEY_DOWN);
    press(c, KEY_RIGHT);
    stepOnce(c);
    EXPECT_EQ(c->getXStep(), 10);
    EXPECT_EQ(c->getPosition().getY(), 17) << "after down the launch drops two rows";
    EXPECT_EQ(c->getYStep(), 3);
}

TEST_F(CharacterTest, JumpOutsideTheWallStatesOnlyAdjustsTheSpeed) {
    Character *c = onLeftWall(10);
    // The refused left arrow leaves combo 10 and the landing speed of 1. The direct call to jump
    // turns that into 1 - 6 = -5, but neither the state nor the direction changes.
    press(c, KEY_LEFT);
    c->playerDie();
    c->jump(1);
    EXPECT_EQ(c->getState(), DYING);
    EXPECT_EQ(c->getDirection(), -1);
    EXPECT_EQ(c->getYStep(), -5) << "combo 10 still takes 6 off the landing speed";

    Character *hovering = onLeftWall(10);
    hovering->setPower(POWER_SUPER);
    // This step begins the super phase, from which jump does launch, unlike from dying.
    stepOnce(hovering);
    ASSERT_EQ(hovering->getState(), SUPER);
    hovering->jump(1);
    EXPECT_EQ(hovering->getState(), JUMPING) << "a super phase can be left by a jump";
    EXPECT_EQ(hovering->getDirection(), 1);
}

TEST_F(CharacterTest, KeysActOnlyWhileOnAWall) {
    const int gameStep = GameManager::getInstance().getGameStep();
    struct Case {
        int key;
        int power;
    };
    const Case cases[] = {{'z', POWER_DOUBLE_SCORE}, {'x', POWER_SHIELD}, {'c', POWER_SUPER}, {'v', POWER_NONE}};
    for (const Case &k : cases) {
        Character *c = onLeftWall(10);
        // The starting power differs from the one the key should give, none for x and the shield
        // for the others, so a key that did nothing would fail.
        c->setPower(POWER_SHIELD);
        if (k.power == POWER_SHIELD)
            c->setPower(POWER_NONE);
        c->setPowerTimer(100);
        EXPECT_EQ(press(c, k.key), 1);
        EXPECT_EQ(c->getPower(), k.power) << "key " << static_cast<char>(k.key);
        EXPECT_EQ(c->getPowerTimer(), 100) << "key " << static_cast<char>(k.key) << " must not touch the timer";
    }
    EXPECT_EQ(GameManager::getInstance().getGameStep(), gameStep) << "z must not change the score rate";

    Character flying;
    const int flightKeys[] = {'z', 'x', 'c', KEY_UP, KEY_DOWN, KEY_RIGHT};
    // In flight these keys are still reported as handled, with 1, but change no power, combo,
    // state or direction.
    for (int key : flightKeys)
        EXPECT_EQ(press(&flying, key), 1);
    EXPECT_EQ(flying.getPower(), POWER_NONE);
    EXPECT_EQ(flying.getKeyCombo(), 0);
    EXPECT_EQ(flying.getState(), ENTERING);
    EXPECT_EQ(flying.getDirection(), -1);

    Character *resting = onLeftWall(10);
    EXPECT_EQ(press(resting, 'a'), 1);
    EXPECT_EQ(resting->getPosition().getX(), LEFT_REST) << "the base class's moving keys do not apply";
    EXPECT_EQ(resting->getKeyCombo(), 0);
}

TEST_F(CharacterTest, QuitKeyEndsTheGameInAnyState) {
    // The character is still in its opening throw, where the other keys have no effect, so q is
    // shown not to depend on the wall.
    Character flying;
    EXPECT_FALSE(GameManager::getInstance().getGameOver());
    EXPECT_EQ(press(&flying, 'q'), 1);
    EXPECT_TRUE(GameManager::getInstance().getGameOver());
}

TEST_F(CharacterTest, EventsOtherThanKeysAndStepsAreIgnored) {
    Character c;
    Event other;
    other.setType(OUT_EVENT);
    // The result is 0 here, while even a key without effect gives 1. The character must also
    // neither be marked for deletion nor move.
    EXPECT_EQ(c.eventHandler(&other), 0);
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 0);
    EXPECT_EQ(c.getPosition().getX(), 40);
}

TEST_F(CharacterTest, SlideMovesOneRowEverySecondStepAndNeverSideways) {
    Character *c = onLeftWall(5);
    int previous = c->getPosition().getY();
    std::vector<int> deltas;
    for (int i = 0; i < 12; i++) {
        stepOnce(c);
        EXPECT_EQ(c->getPosition().getX(), LEFT_REST) << "step " << i + 1;
        deltas.push_back(c->getPosition().getY() - previous);
        previous = c->getPosition().getY();
    }
    // Each pair of steps must move one row in total, and the next check demands that neighbouring
    // steps differ. Together they ask for strict alternation but leave open whether the moving
    // step comes first.
    for (size_t i = 0; i + 1 < deltas.size(); i += 2)
        EXPECT_EQ(deltas[i] + deltas[i + 1], 1) << "steps " << i + 1 << " and " << i + 2;
    for (size_t i = 0; i + 1 < deltas.size(); i++)
        EXPECT_NE(deltas[i], deltas[i + 1]) << "two moves or two rests in a row at step " << i + 1;
    EXPECT_EQ(c->getState(), ON_WALL);
}

TEST_F(CharacterTest, KeyComboIsForgottenOnTheFifthStepOnAWall) {
    Character *c = onLeftWall(5);
    press(c, KEY_UP);
    // Pressing a key runs no step, so the count starts with the first step after it. The same is
    // then asked of a second key, pressed right after the first was forgotten.
    for (int i = 0; i < 4; i++)
        stepOnce(c);
    EXPECT_EQ(c->getKeyCombo(), 1);
    stepOnce(c);
    EXPECT_EQ(c->getKeyCombo(), 0);
    press(c, KEY_DOWN);
    for (int i = 0; i < 4; i++)
        stepOnce(c);
    EXPECT_EQ(c->getKeyCombo(), 2);
    stepOnce(c);
    EXPECT_EQ(c->getKeyCombo(), 0);
}

// However long the character has been on the wall when up or down is
// pressed, the arrow has the same four frames after it: the key's own step
// and three more pass, the fifth forgets it.
TEST_F(CharacterTest, TheArrowHasTheSameWindowAfterUpOrDownWhateverTheSlidesPhase) {
    const struct {
        int key;
        int yStep; // of the leap the arrow makes in time
    } keys[] = {{KEY_UP, -7}, {KEY_DOWN, 2}};
    for (const auto &k : keys) {
        // Ten starting phases cover two full rounds of five steps. A window tied to the time since
        // landing, and not to the key, would close early in some of them.
        for (int phase = 0; phase < 10; phase++) {
            for (const bool inTime : {true, false}) {
                Character *c = onLeftWall(5);
                for (int i = 0; i < phase; i++)
                    stepOnce(c);
                press(c, k.key);
                // After four steps the arrow still joins up or down and launches at -7 or 2. After
                // five the key is forgotten, and the arrow makes the plain leap at -5.
                for (int i = 0; i < (inTime ? 4 : 5); i++)
                    stepOnce(c);
                press(c, KEY_RIGHT);
                EXPECT_EQ(c->getYStep(), inTime ? k.yStep : -5)
                    << (k.key == KEY_UP ? "up" : "down") << " pressed " << phase << " steps after landing, arrow "
                    << (inTime ? "in" : "after") << " its fourth frame";
            }
        }
    }
}

// The vertical step begins at -4 and grows by 1 each time, so the nine moves add up to 0 and end
// on the starting row. The column stays the same throughout, and the direction becomes 0.
TEST_F(CharacterTest, DyingRisesFourThreeTwoOneThenFallsFaster) {
    Character *c = onLeftWall(10);
    c->playerDie();
    const int rises[] = {-4, -3, -2, -1, 0, 1, 2, 3, 4};
    for (int i = 0; i < 9; i++) {
        const int before = c->getPosition().getY();
        stepOnce(c);
        EXPECT_EQ(c->getPosition().getY() - before, rises[i]) << "dying step " << i + 1;
        EXPECT_EQ(c->getPosition().getX(), LEFT_REST) << "dying step " << i + 1;
    }
    EXPECT_EQ(c->getDirection(), 0);
    EXPECT_EQ(c->getState(), DYING);
}

TEST_F(CharacterTest, MarksItselfOnTheFirstStepThatStartsBelowTheBottomRow) {
    WorldManager &world = WorldManager::getInstance();
    // The row is tested at the start of a step, before the move. Row 24 is one past the last
    // visible row, 23, but only a step that starts below 24 marks the character.
    Character *c = onLeftWall(24);
    stepOnce(c);
    EXPECT_EQ(world.getMarkedCount(), 0) << "row 24 equals V and is still on the board";
    c->setPosition(Position(LEFT_REST, 25));
    const int timer = c->getPowerTimer();
    stepOnce(c);
    EXPECT_EQ(world.getMarkedCount(), 1);
    // Marking does not cut the step short: the power timer still counts on.
    EXPECT_EQ(c->getPowerTimer(), timer + 1) << "the rest of the step still runs";

    Character *falling = onLeftWall(20);
    falling->playerDie();
    // The step that carries the character past row 24 began at 24 or above, so it must not mark.
    // The count stays at 1, from the first character, until the step after this loop.
    while (falling->getPosition().getY() <= 24) {
        stepOnce(falling);
        ASSERT_EQ(world.getMarkedCount(), 1) << "marked early at row " << falling->getPosition().getY();
    }
    stepOnce(falling);
    EXPECT_EQ(world.getMarkedCount(), 2);
    // Marks alone bring up no game-over screen; that comes when the update destroys the
    // characters, one screen for each.
    EXPECT_EQ(countGameOvers(), 0);
    world.update();
    EXPECT_EQ(countGameOvers(), 2) << "each destroyed character brings up a game-over screen";
}

TEST_F(CharacterTest, PowerTimerWrapsAfter309AndTakesThePower) {
    Character *c = onLeftWall(5);
    c->setPower(POWER_SHIELD);
    // The timer runs from 0 to 309 and then wraps, a cycle of 310 steps. From 308 one step still
    // keeps the power at 309, and the next returns to 0 and takes it.
    c->setPowerTimer(308);
    stepOnce(c);
    EXPECT_EQ(c->getPowerTimer(), 309);
    EXPECT_EQ(c->getPower(), POWER_SHIELD);
    stepOnce(c);
    EXPECT_EQ(c->getPowerTimer(), 0);
    EXPECT_EQ(c->getPower(), POWER_NONE);
    // How long a power lasts thus depends on where the timer stands when it is set: the full cycle
    // only from 0.
    c->setPower(POWER_DOUBLE_SCORE);
    stepOnce(c);
    EXPECT_EQ(c->getPowerTimer(), 1) << "setting a power does not restart the timer";
}

// The count the power line shows must match what the steps then do, at the
// edges of the wrap and of the super phase too.
TEST_F(CharacterTest, PowerStepsLeftCountsTheStepsUntilThePowerIsGone) {
    // A plain power lasts until the wrap, so a shield at timer 200 has 310 - 200 = 110 steps left.
    // A super power normally ends at 300, so from 0 it has 300. Entered late it is shorter: from
    // 299 one step enters the phase and one ends it, and from 309 the first step already wraps.
    struct Case {
        int power;
        int timer;
        bool superAlready;
    };
    const Case cases[] = {
        {POWER_SHIELD, 0, false},  {POWER_SHIELD, 200, false}, {POWER_SHIELD, 309, false},
        {POWER_DOUBLE_SCORE, 5, false}, {POWER_SUPER, 0, false}, {POWER_SUPER, 298, false},
        {POWER_SUPER, 299, false}, {POWER_SUPER, 300, false}, {POWER_SUPER, 308, false},
        {POWER_SUPER, 309, false}, {POWER_SUPER, 1, true},    {POWER_SUPER, 299, true},
        {POWER_SUPER, 300, true},  {POWER_SUPER, 308, true},
    };
    for (const Case &k : cases) {
        Character *c = onLeftWall(5);
        EXPECT_EQ(c->getPowerStepsLeft(), 0);
        c->setPower(k.power);
        if (k.superAlready) {
            // The entry step itself advances the timer, so it starts one lower and stands at the
            // case's value once the phase has begun.
            c->setPowerTimer(k.timer - 1);
            stepOnce(c);
            ASSERT_EQ(c->getState(), SUPER) << "timer " << k.timer;
        } else {
            c->setPowerTimer(k.timer);
        }
        const int told = c->getPowerStepsLeft();
        int steps = 0;
        // The limit of 400 lies above the longest wait, 310 steps, so a power that is not taken
        // ends the loop with a mismatch instead of hanging.
        for (; steps < 400 && c->getPower() == k.power; steps++)
            stepOnce(c);
        EXPECT_EQ(told, steps) << "power " << k.power << ", timer " << k.timer << (k.superAlready ? " in the phase" : "");
        EXPECT_EQ(c->getPowerStepsLeft(), 0);
        WorldManager::getInstance().markForDelete(c);
    }
}

TEST_F(CharacterTest, SuperPhaseMakesThreeHundredMinusTMoves) {
    // Here t is the timer after the entry step. The phase ends once the timer reaches 300, tested
    // after the move, so from t 250 there are 50 moves. From 300 on, one move is still made before
    // the phase ends.
    const int entries[] = {1, 100, 250, 299, 300, 305, 308};
    for (int t : entries) {
        Character *c = onLeftWall(10);
        c->setPower(POWER_SUPER);
        c->setPowerTimer(t - 1);
        stepOnce(c);
        ASSERT_EQ(c->getState(), SUPER) << "t " << t;
        EXPECT_EQ(c->getType(), "super") << "t " << t;
        EXPECT_EQ(c->getPosition().getX(), LEFT_REST) << "the entry step does not move; t " << t;
        int moves = 0;
        for (int i = 0; i < 400 && c->getState() == SUPER; i++) {
            const Position before = c->getPosition();
            stepOnce(c);
            const int dx = c->getPosition().getX() - before.getX();
            EXPECT_TRUE(dx == 1 || dx == -1) << "t " << t << ", move " << moves + 1;
            EXPECT_EQ(c->getPosition().getY(), before.getY()) << "t " << t << " hovers on its row";
            moves++;
        }
        const int expected = t < 300 ? 300 - t : 1;
        EXPECT_EQ(moves, expected) << "t " << t;
        // The phase ends by launching the character like a plain leap, with the power gone and the
        // timer back at 0, whatever t it began at.
        EXPECT_EQ(c->getState(), JUMPING) << "t " << t;
        EXPECT_EQ(c->getPower(), POWER_NONE) << "t " << t;
        EXPECT_EQ(c->getPowerTimer(), 0) << "t " << t;
        EXPECT_EQ(c->getYStep(), -5) << "t " << t;
        EXPECT_EQ(c->getDirection(), 1) << "launched away from the left wall; t " << t;
    }
}

TEST_F(CharacterTest, SuperPhaseReversesWheneverTheTimerIsAMultipleOf30) {
    Character *c = onLeftWall(10);
    c->setPower(POWER_SUPER);
    c->setPowerTimer(0);
    stepOnce(c);
    int sign = 1;
    int furthest = 0;
    // The entry step brought the timer to 1, so the first move is made at 2. Up to 29 that gives
    // 28 moves to the right, from 27 to 55, which is past the wall in column 53.
    for (int timer = 2; timer <= 300; timer++) {
        const int before = c->getPosition().getX();
        stepOnce(c);
        furthest = std::max(furthest, c->getPosition().getX());
        // The sign changes before the comparison because the step at a multiple of 30 already
        // moves the new way.
        if (timer % 30 == 0)
            sign = -sign;
        ASSERT_EQ(c->getPosition().getX() - before, sign) << "timer " << timer;
    }
    EXPECT_EQ(furthest, LEFT_REST + 28) << "the right wall column does not stop it";
    // From 55 the runs of 30 lead to 25 and back, and timer 299 finds it at 25. The step at 300
    // reverses once more and moves right to 26.
    EXPECT_EQ(c->getPosition().getX(), LEFT_REST - 1) << "28 right, then alternating runs of 30, one last right";
    EXPECT_EQ(c->getState(), JUMPING);
}

TEST_F(CharacterTest, TypeStaysSuperThroughTheLaunchUntilAStepOnAWall) {
    Character *c = onLeftWall(15);
    c->setPower(POWER_SUPER);
    // The entry step makes this 290. Of the ten steps that follow, 291 to 299 move right and 300
    // moves left, which leaves the character in column 35.
    c->setPowerTimer(289);
    stepOnce(c);
    for (int i = 0; i < 10; i++)
        stepOnce(c);
    ASSERT_EQ(c->getState(), JUMPING);
    EXPECT_EQ(c->getPosition().getX(), LEFT_REST + 9 - 1) << "nine moves right, the reversal at 300 one left";
    // Two leaps from 35 reach 45 and then 55, held at 52. The landing step still leaves the type
    // at super; only the next step, taken on the wall, sets it back.
    const int flight[] = {45, RIGHT_REST};
    for (int x : flight) {
        stepOnce(c);
        EXPECT_EQ(c->getPosition().getX(), x);
        EXPECT_EQ(c->getType(), "super");
    }
    EXPECT_EQ(c->getState(), ON_WALL);
    stepOnce(c);
    EXPECT_EQ(c->getType(), "player");
}

// The row a new wall has reached after one world update.
int wallRowAfterAnUpdate(Position start) {
    // The wall is started one row above the character in the same column. An update either moves
    // it down into the character's row or holds it where it was.
    Wall *wall = new Wall(start, 0);
    WorldManager::getInstance().update();
    return wall->getPosition().getY();
}

// Walls above a character on their column must not be held back: a held
// wall column never catches up, and the walls pile up on the top row.
TEST_F(CharacterTest, WallsFallThroughASuperCharacterButNotAPlayer) {
    // A super character can pass over the wall column, since its sweep does not stop at the walls.
    // Here it is put there directly.
    const int wallColumn = LEFT_REST - 1;
    Character *c = onLeftWall(10);
    c->setPower(POWER_SUPER);
    c->setPowerTimer(289);
    stepOnce(c);
    ASSERT_EQ(c->getType(), "super");
    c->setPosition(Position(wallColumn, 10));
    EXPECT_EQ(wallRowAfterAnUpdate(Position(wallColumn, 9)), 10) << "the super character lets the wall through";

    // Ten steps finish the phase, two more land the character on the right wall, and one on the
    // wall restores the type. Twenty leaves room for that and still ends if it fails.
    for (int i = 0; i < 20 && c->getType() != "player"; i++)
        stepOnce(c);
    ASSERT_EQ(c->getType(), "player");
    // Row 20 keeps this check clear of the first wall, which stands on row 10.
    c->setPosition(Position(wallColumn, 20));
    EXPECT_EQ(wallRowAfterAnUpdate(Position(wallColumn, 19)), 19) << "as a player it blocks again";
}

TEST_F(CharacterTest, SuperPowerAtTimer309IsClearedBeforeThePhaseBegins) {
    Character *c = onLeftWall(10);
    c->setPower(POWER_SUPER);
    c->setPowerTimer(309);
    // The wrap comes before the test for the super power within a step. The timer goes from 309 to
    // 0, the power is taken, and no phase begins, not even for one step.
    stepOnce(c);
    EXPECT_EQ(c->getPower(), POWER_NONE);
    EXPECT_EQ(c->getState(), ON_WALL);
    EXPECT_EQ(c->getType(), "player");
}

// A phase begun at timer 309 loses its power to the wrap in the next step.
// At a wall the character lands there; in the corridor the phase ends as a
// full one does, and the launch takes the character to a wall.
TEST_F(CharacterTest, SuperPhaseBegunAtTimer309EndsWithTheWrap) {
    Character *atWall = onLeftWall(10);
    atWall->setPower(POWER_SUPER);
    atWall->setPowerTimer(308);
    stepOnce(atWall);
    ASSERT_EQ(atWall->getState(), SUPER);
    // The entry step brought the timer to 309, so this one wraps it. The phase loses its power
    // before the timer could end it in the usual way.
    stepOnce(atWall);
    EXPECT_EQ(atWall->getPower(), POWER_NONE);
    EXPECT_EQ(atWall->getState(), ON_WALL);

    Character *stranded = onLeftWall(10);
    // Moved to mid corridor while still in the wall state, so the phase begins where there is no
    // wall to land on.
    stranded->setPosition(Position(40, 10));
    stranded->setPower(POWER_SUPER);
    stranded->setPowerTimer(308);
    stepOnce(stranded);
    ASSERT_EQ(stranded->getState(), SUPER);
    stepOnce(stranded);
    EXPECT_EQ(stranded->getState(), JUMPING);
    EXPECT_EQ(stranded->getPower(), POWER_NONE);
    EXPECT_EQ(stranded->getPowerTimer(), 0);
    EXPECT_EQ(stranded->getYStep(), -5);
    EXPECT_EQ(stranded->getDirection(), 1) << "launched away from the left wall";
    EXPECT_EQ(stranded->getPosition().getX(), 40) << "the ending step does not move";
    // From 40 the leaps go to 50 and then, held at the rest column, to 52, so two steps are
    // enough.
    for (int i = 0; i < 5 && stranded->getState() != ON_WALL; i++)
        stepOnce(stranded);
    EXPECT_EQ(stranded->getState(), ON_WALL);
    EXPECT_EQ(stranded->getPosition().getX(), RIGHT_REST);
    stepOnce(stranded);
    EXPECT_EQ(stranded->getType(), "player");
}

TEST_F(CharacterTest, SuperPowerSavesADyingCharacter) {
    Character *c = onLeftWall(10);
    c->playerDie();
    c->setPower(POWER_SUPER);
    // The super power is looked at before the dying motion, and the entry step does not move. The
    // character therefore stays on row 10 instead of making its first rise of 4.
    stepOnce(c);
    EXPECT_EQ(c->getState(), SUPER);
    EXPECT_EQ(c->getPosition().getY(), 10);
}

TEST_F(CharacterTest, LandsOnABoxFaceWithinElevenColumnsAndDiesFurtherIn) {
    struct Case {
        const char *name;
        bool fromRight;
        int startX;
        int key;
        int state;
        int x;
    };
    // The box covers columns 34 to 45, so a character rests at 33 or 46. The distance is measured
    // from there to where the leap would end: from 34 rightwards it ends at 44, 11 past 33, and is
    // set back to 33. From 35 it ends at 45, 12 past, and the character dies there without being
    // moved back.
    const Case cases[] = {
        {"rightward, 4 past the left face", false, LEFT_REST, KEY_RIGHT, ON_WALL, 33},
        {"leftward, 4 short of the right face", true, RIGHT_REST, KEY_LEFT, ON_WALL, 46},
        {"rightward, 11 past the left face", false, 34, KEY_RIGHT, ON_WALL, 33},
        {"leftward, 11 short of the right face", true, 45, KEY_LEFT, ON_WALL, 46},
        {"rightward, 12 past the left face", false, 35, KEY_RIGHT, DYING, 45},
        {"leftward, 12 short of the right face", true, 44, KEY_LEFT, DYING, 34},
    };
    for (const Case &k : cases) {
        Character *c = k.fromRight ? onRightWall(15) : onLeftWall(15);
        c->setPosition(Position(k.startX, 15));
        // The box is made only after the character has reached its wall, so it cannot stop the
        // crossing that brings it there.
        WallBox *box = new WallBox(20, 0.5);
        box->setPosition(Position(34, 0));
        press(c, k.key);
        stepOnce(c);
        EXPECT_EQ(c->getState(), k.state) << k.name;
        EXPECT_EQ(c->getPosition().getX(), k.x) << k.name;
        EXPECT_EQ(c->getPosition().getY(), 10) << k.name;
        // The box would stand in the way of the next case's crossing, so box and character are
        // both removed first.
        WorldManager::getInstance().markForDelete(box);
        WorldManager::getInstance().markForDelete(c);
        WorldManager::getInstance().update();
    }
}

TEST_F(CharacterTest, BoxLandingKeepsTheDirectionAndRestsLikeAWall) {
    Character *c = onLeftWall(15);
    WallBox *box = new WallBox(20, 0.5);
    box->setPosition(Position(34, 0));
    press(c, KEY_RIGHT);
    stepOnce(c);
    ASSERT_EQ(c->getState(), ON_WALL);
    // It clings to the box's left face with direction 1, just as it would to the right wall. That
    // is why the right arrow below is refused.
    EXPECT_EQ(c->getDirection(), 1);
    EXPECT_EQ(c->getYStep(), 1);
    EXPECT_EQ(c->getXStep(), 0);
    press(c, KEY_RIGHT);
    EXPECT_EQ(c->getState(), ON_WALL) << "a jump into the face it clings to is refused";
}

enum Pose { FRESH, LEFT_WALL, RIGHT_WALL, FLYING, DEAD };

class CharacterDrawTest : public CharacterTest {
protected:
    Character *make(Pose pose) {
        if (pose == FRESH)
            return new Character;
        Character *c = pose == RIGHT_WALL ? onRightWall(12) : onLeftWall(12);
        if (pose == FLYING || pose == DEAD) {
            // Only the launch is made and no step follows. The character is in the jumping state,
            // and its position is then set to mid corridor by hand.
            press(c, KEY_RIGHT);
            c->setPosition(Position(40, 12));
        }
        if (pose == DEAD)
            c->playerDie();
        return c;
    }

    // Swapping the buffers leaves an empty window, so what a test reads back comes from its next
    // draw alone.
    void clearScreen() { GraphicsManager::getInstance().swapBuffers(); }
};

// Death decides the colour before any power does, so a dying character with a shield still has
// pair 6. Without a power, entering, resting and jumping share pair 4.
TEST_F(CharacterDrawTest, ColourFollowsDeathThenPower) {
    struct Case {
        const char *name;
        Pose pose;
        int power;
        int pair;
    };
    const Case cases[] = {
        {"entering", FRESH, POWER_NONE, 4},  {"on a wall", LEFT_WALL, POWER_NONE, 4},
        {"jumping", FLYING, POWER_NONE, 4},  {"double score", LEFT_WALL, POWER_DOUBLE_SCORE, 3},
        {"shield", FLYING, POWER_SHIELD, 2}, {"super", LEFT_WALL, POWER_SUPER, 5},
        {"dying", DEAD, POWER_NONE, 6},      {"dying with a shield", DEAD, POWER_SHIELD, 6},
    };
    for (const Case &k : cases) {
        Character *c = make(k.pose);
        c->setPower(k.power);
        clearScreen();
        // Only this character is drawn, not the world, so the characters of earlier cases cannot
        // appear on the screen.
        c->draw();
        const Position at = c->getPosition();
        EXPECT_EQ(TestTerminal::glyphAt(at.getX(), at.getY()), 'O') << k.name;
        EXPECT_EQ(TestTerminal::pairAt(at.getX(), at.getY()), k.pair) << k.name;
        EXPECT_TRUE(TestTerminal::boldAt(at.getX(), at.getY())) << k.name;
    }
}

TEST_F(CharacterDrawTest, ShapeFollowsStateAndTheWallItClingsTo) {
    struct Cell {
        int dx, dy;
        char glyph;
    };
    struct Case {
        const char *name;
        Pose pose;
        std::vector<Cell> cells;
    };
    // In the air the figure is two rows of three cells with its anchor in the upper row. On a wall
    // it is three rows in a single column, and the right wall swaps the top and bottom strokes of
    // the left one.
    const std::vector<Cell> flying = {{1, 0, '\\'}, {0, 0, 'O'}, {-1, 0, '/'}, {1, 1, '\\'}, {0, 1, 'O'}, {-1, 1, '/'}};
    const Case cases[] = {
        {"left wall", LEFT_WALL, {{0, -1, '\\'}, {0, 0, 'O'}, {0, 1, '/'}}},
        {"right wall", RIGHT_WALL, {{0, 1, '\\'}, {0, 0, 'O'}, {0, -1, '/'}}},
        {"entering", FRESH, flying},
        {"jumping", FLYING, flying},
        {"dying", DEAD, flying},
    };
    for (const Case &k : cases) {
        Character *c = make(k.pose);
        clearScreen();
        c->draw();
        const Position at = c->getPosition();
        // Looks at five by five cells around the anchor and expects blanks wherever the case lists
        // no cell, so an extra stroke fails as well as a missing one.
        for (int dy = -2; dy <= 2; dy++) {
            for (int dx = -2; dx <= 2; dx++) {
                char expected = ' ';
                for (const Cell &cell : k.cells)
                    if (cell.dx == dx && cell.dy == dy)
                        expected = cell.glyph;
                EXPECT_EQ(TestTerminal::glyphAt(at.getX() + dx, at.getY() + dy), expected)
                    << k.name << " at offset (" << dx << ", " << dy << ")";
            }
        }
        WorldManager::getInstance().markForDelete(c);
        WorldManager::getInstance().update();
    }
}

TEST_F(CharacterDrawTest, SuperBeamRunsToTheInsideOfBothWalls) {
    struct Case {
        const char *name;
        Pose pose;
        int x;
        // First and last column of each beam part; -1 means that the part is not drawn. At rest in
        // column 27 the left part would have to run from 27 back to 25, so nothing is left of it.
        int beamLeft;
        int beamRight;
    };
    // Both wall columns (26, 53) stay clear; a part of the beam vanishes near its wall.
    const Case cases[] = {
        {"mid corridor", FRESH, 40, 27, 52},
        {"on the left wall", LEFT_WALL, LEFT_REST, -1, 52},
        {"on the right wall", RIGHT_WALL, RIGHT_REST, 27, -1},
    };
    for (const Case &k : cases) {
        Character *c = make(k.pose);
        c->setPosition(Position(k.x, 12));
        // No step follows, so the super phase has not begun. The power alone brings the beam and
        // the two-row shape, even for a character resting on a wall.
        c->setPower(POWER_SUPER);
        clearScreen();
        c->draw();
        std::string row(80, ' ');
        // The beam leaves the figure's three cells free: it starts two columns from the centre and
        // runs up to the column inside the wall. At 40 that means 27 to 38 and 42 to 52.
        if (k.beamLeft >= 0)
            for (int x = k.beamLeft; x <= k.x - 2; x++)
                row[x] = '-';
        if (k.beamRight >= 0)
            for (int x = k.x + 2; x <= k.beamRight; x++)
                row[x] = '-';
        std::string below(80, ' ');
        // Both rows carry the same three strokes. On a wall one of them falls in the wall's own
        // column, 26 for a character at 27, though the beam stays out of it.
        for (std::string *r : {&row, &below}) {
            (*r)[k.x - 1] = '/';
            (*r)[k.x] = 'O';
            (*r)[k.x + 1] = '\\';
        }
        EXPECT_EQ(TestTerminal::rowText(12), row) << k.name;
        EXPECT_EQ(TestTerminal::rowText(13), below) << k.name;
        // Picks a cell on a side that has a beam: column 45 at mid corridor, 32 on the left wall
        // and 47 on the right one.
        const int beamCell = k.beamRight >= 0 ? k.x + 5 : k.x - 5;
        EXPECT_EQ(TestTerminal::pairAt(beamCell, 12), 5) << k.name;
        WorldManager::getInstance().markForDelete(c);
        WorldManager::getInstance().update();
    }
}

} // namespace
