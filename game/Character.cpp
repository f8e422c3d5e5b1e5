// The player's character: its keys, its leaps between the walls and box faces,
// its powers and super phase, and its death.
#include "Character.h"

#include <algorithm>
#include <string>

#include <curses.h>

#include "CharacterLook.h"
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
    {KEY_UP, SET_COMBO, 1, 0},
    {KEY_DOWN, SET_COMBO, 2, 0},
    {KEY_LEFT, ADD_COMBO_AND_JUMP, 10, -1},
    {KEY_RIGHT, ADD_COMBO_AND_JUMP, 20, 1},
};

struct ComboRule {
    int combo;
    int yStepChange;
};

const ComboRule kComboRules[] = {
    {10, -6}, {20, -6}, {11, -8}, {21, -8}, {12, 1}, {22, 1},
};

// Landing on a box face is allowed only this close to the face flown towards.
const int BOX_FACE_REACH = 11;
// The power timer wraps past this value and takes the power with it.
const int POWER_TIMER_LAST = 309;
const int SUPER_REVERSE_EVERY = 30;
const int SUPER_LAST_TIMER = 299;
const int COMBO_FORGET_STEPS = 4;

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
    registerInterest("__keyboard__");
    registerInterest("__step__");
    state = ENTERING;
    direction = -1;
    xStep = -5;
    yStep = -7;
    setPosition(Position(horizontal() / 2, vertical() / 2));
    keyCombo = 0;
    slideSteps = 0;
    setType("player");
    setCollisionValue(1);
    power = POWER_NONE;
    powerTimer = 0;
    setOverlay(true);
}

Character::~Character() {
    unregisterInterest("__step__");
    unregisterInterest("__keyboard__");
    new GameOver;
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
            power = rule.value;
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

// The super phase hovers on its row; its end launches the character away.
void Character::superStep() {
    if (powerTimer % SUPER_REVERSE_EVERY == 0)
        xStep = -xStep;
    moveBy(xStep, 0);
    if (powerTimer > SUPER_LAST_TIMER)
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

void Character::wallStep() {
    if (getType() != "player") {
        setType("player");
        setSolidness(SOLID_BLOCKING);
    }
    if (slideSteps > 1) {
        moveBy(xStep, yStep);
        slideSteps = 0;
    }
    if (comboSteps > COMBO_FORGET_STEPS) {
        comboSteps = 0;
        keyCombo = 0;
    }
}

// True when the character has landed on a box face and the step is over.
bool Character::boxStep() {
    if (!WorldManager::getInstance().checkCollision(this, getPosition()))
        return false;
    const int x = getPosition().getX();
    if (direction == 1 && x - leftBoxFace() <= BOX_FACE_REACH) {
        landAt(leftBoxFace());
        return true;
    }
    if (direction == -1 && rightBoxFace() - x <= BOX_FACE_REACH) {
        landAt(rightBoxFace());
        return true;
    }
    state = DYING;
    return false;
}

// The order of the rules matters: the timer wraps before a super phase can
// begin, and a dying character ignores walls and boxes.
void Character::step() {
    if (getPosition().getY() > vertical())
        WorldManager::getInstance().markForDelete(this);
    powerTimer++;
    if (powerTimer > POWER_TIMER_LAST) {
        powerTimer = 0;
        power = POWER_NONE;
    }
    if (power == POWER_SUPER && state != SUPER) {
        state = SUPER;
        setType("super");
        // The hover crosses the wall columns; a blocking character there
        // holds back every wall above it, and they pile up on the top row.
        setSolidness(SOLID_PASSABLE);
        xStep = 1;
        return;
    }
    if (power == POWER_SUPER && state == SUPER) {
        superStep();
        return;
    }
    if (state == DYING && direction != 0) {
        yStep = -5;
        direction = 0;
    }
    if (state == DYING) {
        yStep++;
        moveBy(0, yStep);
        return;
    }
    comboSteps++;
    slideSteps++;
    if (state == ON_WALL) {
        wallStep();
        return;
    }
    if (state == ENTERING) {
        moveBy(xStep, yStep);
        yStep++;
    }
    if (state == JUMPING) {
        if (direction != 0)
            xStep = 10 * direction;
        moveBy(xStep, yStep);
        yStep++;
    }
    if (boxStep())
        return;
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

void Character::draw() { CharacterLook(getPosition(), state, power, direction).draw(); }

void Character::drawOverlay() { CharacterLook(getPosition(), state, power, direction).drawOverlay(); }

void Character::setPower(int p) { power = p; }

int Character::getPower() const { return power; }

void Character::playerDie() { state = DYING; }

int Character::getState() const { return state; }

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
    const int untilWrap = std::max(1, POWER_TIMER_LAST + 1 - powerTimer);
    if (power != POWER_SUPER)
        return untilWrap;
    const int entered = state == SUPER ? powerTimer : powerTimer + 1;
    if (entered > POWER_TIMER_LAST)
        return untilWrap;
    return std::max(1, std::max(entered + 1, SUPER_LAST_TIMER + 1) - powerTimer);
}

void Character::setPowerTimer(int newPowerTimer) { powerTimer = newPowerTimer; }
