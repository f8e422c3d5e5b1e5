// The spawner: counts frames, creates the player once, then runs the cycle of
// spawn windows; the random picks come in a fixed order.
#include "ObjectFactory.h"

#include <string>

#include "Block.h"
#include "Bouncer.h"
#include "Character.h"
#include "Corridor.h"
#include "Event.h"
#include "GraphicsManager.h"
#include "Palette.h"
#include "PowerUp.h"
#include "RandomPicks.h"
#include "Rounder.h"
#include "Seconds.h"
#include "TextFit.h"
#include "WallBox.h"

namespace {

// Each window spans this many timer values; every spawn pushes the timer past it.
const int WINDOW_WIDTH = 6;
const int SPAWN_PUSH = 6;
const int PLAYER_PUSH = 10;
const float BOX_SPEED = 0.5f;
const float BLOCK_SPEED_UNIT = 0.5f;
const int FIRST_WAVE_BOX_HEIGHT = 20;
const int BOX_HEIGHT_UNIT = 7;
const int SPAWN_ROW = -30;
const char COUNTDOWN_TEXT[] = "Get ready: ";
const int COUNTDOWN_COLOUR = COLOUR_WHITE;

int pick(int n) { return RandomPicks::pick(n); }

Position enemySpawn() {
    return Position(Corridor::leftWall(GraphicsManager::getInstance().getHorizontal()) + 10, SPAWN_ROW);
}

} // namespace

const ObjectFactory::Window ObjectFactory::kWindows[] = {
    {120, &ObjectFactory::firstWave},
    {200, &ObjectFactory::enemyWave},
    {280, &ObjectFactory::boxWave},
    {360, &ObjectFactory::enemyWave},
    {420, &ObjectFactory::endOfCycle},
};

// The timer starts 300 steps before the player, the countdown's time.
ObjectFactory::ObjectFactory() : timer(-300), playerCreated(false), choice(0), magnitude(0) {
    registerInterest(STEP_EVENT);
}

ObjectFactory::~ObjectFactory() { unregisterInterest(STEP_EVENT); }

int ObjectFactory::eventHandler(Event *e) {
    if (e->getType() != STEP_EVENT)
        return 0;
    step();
    return 1;
}

void ObjectFactory::step() {
    timer++;
    if (timer == 0 && !playerCreated) {
        new Character;
        timer += PLAYER_PUSH;
        playerCreated = true;
        return;
    }
    for (const Window &window : kWindows) {
        if (timer >= window.first && timer < window.first + WINDOW_WIDTH) {
            (this->*window.wave)();
            return;
        }
    }
}

// Exactly one of block, bouncer and rounder, then the cycle's box and power-up.
void ObjectFactory::firstWave() {
    choice = pick(2);
    if (choice != 0)
        newBlock();
    else if (pick(2) == 1)
        newBouncer();
    else
        newRounder();
    new WallBox(FIRST_WAVE_BOX_HEIGHT, BOX_SPEED);
    new PowerUp;
}

void ObjectFactory::enemyWave() {
    choice = pick(2);
    if (choice != 0)
        newBlock();
    bouncerOrRounder();
}

// The box comes only for a pick of exactly 0, not merely an even one.
void ObjectFactory::boxWave() {
    choice = pick(2);
    if (choice != 0)
        newBlock();
    if (RandomPicks::next() == 0)
        newWallBox();
    bouncerOrRounder();
}

void ObjectFactory::endOfCycle() {
    choice = pick(4);
    if (choice == 0)
        newWallBox();
    else
        timer = 0;
}

void ObjectFactory::bouncerOrRounder() {
    choice = pick(2);
    if (choice != 0)
        newBouncer();
    else
        newRounder();
}

void ObjectFactory::newBlock() {
    choice = pick(2);
    magnitude = pick(3) + 1;
    new Block(choice != 0, magnitude * BLOCK_SPEED_UNIT);
    timer += SPAWN_PUSH;
}

void ObjectFactory::newRounder() {
    magnitude = pick(3) + 1;
    choice = pick(2) + 1;
    new Rounder(enemySpawn(), magnitude, choice);
    timer += SPAWN_PUSH;
}

void ObjectFactory::newBouncer() {
    magnitude = pick(3) + 1;
    new Bouncer(enemySpawn(), magnitude);
    timer += SPAWN_PUSH;
}

void ObjectFactory::newWallBox() {
    magnitude = pick(3) + 1;
    new WallBox(magnitude * BOX_HEIGHT_UNIT, BOX_SPEED);
    timer = 0;
}

// The whole text where the corridor holds it, else the number alone, else
// nothing: the walls are never covered.
void ObjectFactory::draw() {
    const int frames = getFramesToPlayer();
    if (frames <= 0)
        return;
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const int horizontal = graphics.getHorizontal();
    const int first = Corridor::leftWall(horizontal) + 1;
    const int width = Corridor::rightWall(horizontal) - first;
    const std::string number = std::to_string(Seconds::left(frames));
    const std::string forms[] = {COUNTDOWN_TEXT + number, number};
    const std::string text = TextFit::fitted(forms, width);
    if (text.empty())
        return;
    const int length = static_cast<int>(text.length());
    graphics.drawString(Position(first + (width - length) / 2, graphics.getVertical() / 2), text, JUSTIFY_LEFT,
                        COUNTDOWN_COLOUR);
}

// The step that brings the timer to 0 creates the character.
int ObjectFactory::getFramesToPlayer() const { return playerCreated || timer >= 0 ? 0 : -timer; }

int ObjectFactory::getTimer() const { return timer; }

void ObjectFactory::setTimer(int newTimer) { timer = newTimer; }

bool ObjectFactory::getPlayerCreated() const { return playerCreated; }
