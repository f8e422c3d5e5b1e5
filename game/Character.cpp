// The player's character: its keys, its leaps between the walls and box faces,
// its powers and super phase, and its death.
#include "Character.h"

#include <algorithm>
#include <new>
#include <string>

#include "CharacterLook.h"
#include "ContactRules.h"
#include "Corridor.h"
#include "Event.h"
#include "EventKeyboard.h"
#include "GameManager.h"
#include "GameOver.h"
#include "GraphicsManager.h"
#include "WorldManager.h"

namespace {

enum KeyAction { SET_POWER, SET_COMBO, ADD_COMBO_AND_JUMP };

struct KeyRule {
    int key;
    KeyAction action;
    int value;
    int direction;
};

const KeyRule kKeyRules[] = {
    {'z', SET_POWER, POWER_DOUBLE_SCORE, 0},
    {'x', SET_POWER, POWER_SHIELD, 0},
    {'c', SET_POWER, POWER_SUPER, 0},
    {'v', SET_POWER, POWER_NONE, 0},
    {ARROW_UP, SET_COMBO, 1, 0},
    {ARROW_DOWN, SET_COMBO, 2, 0},
    {ARROW_LEFT, ADD_COMBO_AND_JUMP, 10, -1},
    {ARROW_RIGHT, ADD_COMBO_AND_JUMP, 20, 1},
};

struct ComboRule {
    int combo;
    int yStepChange;
};

const ComboRule kComboRules[] = {
    {10, -6}, {20, -6}, {11, -8}, {21, -8}, {12, 1}, {22, 1},
};

// Landing on a box face is allowed only this close to the face flown towards.
const int kBoxFaceReach = 11;
// The power timer wraps past this value and takes the power with it.
const int kPowerTimerLast = 309;
const int kSuperReverseEvery = 30;
const int kSuperLastTimer = 299;
const int kComboForgetSteps = 4;

int horizontal() { return GraphicsManager::getInstance().getHorizontal(); }
int vertical() { return GraphicsManager::getInstance().getVertical(); }
int leftWallColumn() { return Corridor::leftRest(horizontal()); }
int rightWallColumn() { return Corridor::rightRest(horizontal()); }
int leftBoxFace() { return Corridor::bandLeft(horizontal()); }
int rightBoxFace() { return Corridor::bandRight(horizontal()); }

} // namespace

Character::Character()
    : state(ENTERING), direction(-1), xStep(-5), yStep(-7), keyCombo(0), comboSteps(0), slideSteps(0),
      power(POWER_NONE), powerTimer(0) {
    registerInterest(KEYBOARD_EVENT);
    registerInterest(STEP_EVENT);
    setPosition(Position(horizontal() / 2, vertical() / 2));
    setType(ContactRules::kPlayerType);
    setCollisionValue(1);
    setOverlay(true);
}

// Without room for the banner the game ends at once, as the banner would
// have ended it, rather than run on with no player and nothing to end it.
Character::~Character() {
    unregisterInterest(STEP_EVENT);
    unregisterInterest(KEYBOARD_EVENT);
    if (new (std::nothrow) GameOver == nullptr)
        GameManager::getInstance().setGameOver();
}

int Character::eventHandler(Event *e) {
    const std::string &name = e->getType();
    if (name == KEYBOARD_EVENT) {
        EventKeyboard *key = static_cast<EventKeyboard *>(e);
        GameManager &game = GameManager::getInstance();
        if (key->getKey() == 'q')
            game.setGameOver();
        // A paused game takes no keys but its own pause and quit.
        if (!game.isPaused())
            kbd(key);
        return 1;
    }
    if (name == STEP_EVENT) {
        step();
        return 1;
    }
    return 0;
}

void Character::kbd(EventKeyboard *k) {
    if (state != ON_WALL)
        return;
    for (const KeyRule &rule : kKeyRules) {
        if (rule.key != k->getKey())
            continue;
        if (rule.action == SET_POWER) {
            power = static_cast<Power>(rule.value);
        } else if (rule.action == SET_COMBO) {
            // The window for the arrow runs from this key, not from a phase
            // of the slide the player cannot see.
            keyCombo = rule.value;
            comboSteps = 0;
        } else {
            keyCombo += rule.value;
            jump(rule.direction);
        }
        return;
    }
}

void Character::jump(int d) {
    if (d == direction)
        return;
    for (const ComboRule &rule : kComboRules)
        if (rule.combo == keyCombo)
            yStep += rule.yStepChange;
    if (state == ON_WALL || state == SUPER) {
        state = JUMPING;
        direction = d;
    }
}

void Character::landAt(int column) {
    state = ON_WALL;
    yStep = 1;
    xStep = 0;
    keyCombo = 0;
    comboSteps = 0;
    setPosition(Position(column, getPosition().getY()));
}

void Character::moveBy(int dx, int dy) {
    const Position at = getPosition();
    setPosition(Position(at.getX() + dx, at.getY() + dy));
}

// A power lasts until the timer wraps, whatever the state.
void Character::runPowerTimer() {
    powerTimer++;
    if (powerTimer > kPowerTimerLast) {
        powerTimer = 0;
        power = POWER_NONE;
    }
}

void Character::superStep() {
    if (state == SUPER)
        hover();
    else
        enterSuperPhase();
}

void Character::enterSuperPhase() {
    state = SUPER;
    setType(kSuperType);
    // The hover crosses the wall columns; a blocking character there
    // holds back every wall above it, and they pile up on the top row.
    setSolidness(SOLID_PASSABLE);
    xStep = 1;
}

// The super phase hovers on its row; its end launches the character away.
void Character::hover() {
    if (powerTimer % kSuperReverseEvery == 0)
        xStep = -xStep;
    moveBy(xStep, 0);
    if (powerTimer > kSuperLastTimer)
        endSuperPhase();
}

void Character::endSuperPhase() {
    powerTimer = 0;
    power = POWER_NONE;
    state = JUMPING;
    comboSteps = 0;
    keyCombo = 0;
    yStep = -5;
    direction = -direction;
}

// A hop up, then a fall ever faster, straight down.
void Character::dyingStep() {
    if (direction != 0) {
        yStep = -5;
        direction = 0;
    }
    yStep++;
    moveBy(0, yStep);
}

void Character::wallStep() {
    if (getType() != ContactRules::kPlayerType) {
        setType(ContactRules::kPlayerType);
        setSolidness(SOLID_BLOCKING);
    }
    if (slideSteps > 1) {
        moveBy(xStep, yStep);
        slideSteps = 0;
    }
    if (comboSteps > kComboForgetSteps) {
        comboSteps = 0;
        keyCombo = 0;
    }
}

// The opening throw and a jump fly alike, a jump at its own speed; a super
// phase whose power lapsed stays where it is until a wall takes it.
void Character::flightStep() {
    if (state == JUMPING && direction != 0)
        xStep = 10 * direction;
    if (state == ENTERING || state == JUMPING) {
        moveBy(xStep, yStep);
        yStep++;
    }
    if (!boxStep())
        wallLanding();
}

// True when the character has landed on a box face and the step is over.
bool Character::boxStep() {
    if (!WorldManager::getInstance().checkCollision(this, getPosition()))
        return false;
    const int x = getPosition().getX();
    if (direction == 1 && x - leftBoxFace() <= kBoxFaceReach) {
        landAt(leftBoxFace());
        return true;
    }
    if (direction == -1 && rightBoxFace() - x <= kBoxFaceReach) {
        landAt(rightBoxFace());
        return true;
    }
    state = DYING;
    return false;
}

void Character::wallLanding() {
    const int x = getPosition().getX();
    if (x <= leftWallColumn())
        landAt(leftWallColumn());
    else if (x >= rightWallColumn())
        landAt(rightWallColumn());
    else if (state == SUPER)
        // A phase begun at the timer's last value lapses with the wrap before
        // its own end; left alone it would hover, deaf to keys, for good.
        endSuperPhase();
}

// The rules in the order they apply: the fall off the screen, the power
// timer (it wraps before a super phase can begin), the super phase, death
// (it ignores walls and boxes), and only then the counts, the wall and the
// flight.
void Character::step() {
    if (getPosition().getY() > vertical())
        WorldManager::getInstance().markForDelete(this);
    runPowerTimer();
    if (power == POWER_SUPER) {
        superStep();
        return;
    }
    if (state == DYING) {
        dyingStep();
        return;
    }
    comboSteps++;
    slideSteps++;
    if (state == ON_WALL)
        wallStep();
    else
        flightStep();
}

void Character::draw() { CharacterLook(getPosition(), state, power, direction).draw(); }

void Character::drawOverlay() { CharacterLook(getPosition(), state, power, direction).drawOverlay(); }

void Character::setPower(int p) { power = static_cast<Power>(p); }

int Character::getPower() const { return power; }

void Character::playerDie() { state = DYING; }

CharacterState Character::getState() const { return state; }

int Character::getDirection() const { return direction; }

int Character::getXStep() const { return xStep; }

int Character::getYStep() const { return yStep; }

int Character::getKeyCombo() const { return keyCombo; }

int Character::getPowerTimer() const { return powerTimer; }

// Counted as step() will run: any power goes with the wrap, but a super
// phase ends sooner, in the first step of the phase after the timer passes
// 299; the phase begins one step after the power is set, if the wrap lets it.
int Character::getPowerStepsLeft() const {
    if (power == POWER_NONE)
        return 0;
    const int untilWrap = std::max(1, kPowerTimerLast + 1 - powerTimer);
    if (power != POWER_SUPER)
        return untilWrap;
    const int entered = state == SUPER ? powerTimer : powerTimer + 1;
    if (entered > kPowerTimerLast)
        return untilWrap;
    return std::max(1, std::max(entered + 1, kSuperLastTimer + 1) - powerTimer);
}

void Character::setPowerTimer(int newPowerTimer) { powerTimer = newPowerTimer; }
