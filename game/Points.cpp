// The score: one point every game-step frames, drawn three quarters of the way
// across, yellow while the double rate lasts.
#include "Points.h"

#include <string>

#include "Event.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "WorldManager.h"

static const int kNormalStep = 30;
static const int kDoubleStep = 15;
// Frames counted at the double rate before the step is set back.
static const int kBonusLength = 300;
static const int kBonusColour = 3;
static const int kNormalColour = 7;
static const int kTitleRow = 9;
static const int kScoreRow = 10;

Points::Points() : stepCount(0), bonusFrames(0), score(0) { registerInterest("__step__"); }

int Points::eventHandler(Event *event) {
    if (event->getType() != STEP_EVENT)
        return 0;
    step();
    return 1;
}

void Points::step() {
    GameManager &game = GameManager::getInstance();
    stepCount++;
    if (stepCount >= game.getGameStep()) {
        score++;
        stepCount = 0;
    }
    if (bonusFrames > kBonusLength - 1) {
        bonusFrames = 0;
        game.setGameStep(kNormalStep);
    } else if (game.getGameStep() == kDoubleStep) {
        bonusFrames++;
    }
}

void Points::draw() {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const int colour = bonusFrames > 0 ? kBonusColour : kNormalColour;
    const int column = (3 * graphics.getHorizontal()) / 4;
    graphics.drawString(Position(column, kTitleRow), "SCORE", JUSTIFY_CENTRE, colour);
    graphics.drawString(Position(column, kScoreRow), "|     " + NumberToString(score) + "    |", JUSTIFY_CENTRE,
                        colour);
}

int Points::getScore() const { return score; }

int Points::getBonusFrames() const { return bonusFrames; }

// A string stream here cost more than the rest of the score's frame.
std::string Points::NumberToString(int value) { return std::to_string(value); }

int Points::scoreInWorld() {
    const ObjectList all = WorldManager::getInstance().getAllObjects();
    for (ObjectListIterator it(&all); !it.isDone(); it.next())
        if (const Points *points = dynamic_cast<const Points *>(it.currentObject()))
            return points->getScore();
    return -1;
}
