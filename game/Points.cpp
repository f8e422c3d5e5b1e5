// The score: one point every game-step frames, drawn three quarters of the way
// across, yellow while the double rate lasts, kept clear of the right wall,
// with the power in play named on the row under it.
#include "Points.h"

#include <string>
#include <vector>

#include "Character.h"
#include "ContactRules.h"
#include "Corridor.h"
#include "Event.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "Palette.h"
#include "PowerUp.h"
#include "Seconds.h"
#include "TextFit.h"
#include "TypeIndex.h"
#include "WorldManager.h"

static const int kNormalStep = 30;
static const int kDoubleStep = 15;
// Frames counted at the double rate before the step is set back.
static const int kBonusLength = 300;
static const int kNormalColour = COLOUR_WHITE;
static const int kTitleRow = 9;
static const int kScoreRow = 10;
static const int kPowerRow = 11;
static const char kTitle[] = "SCORE";
static const int kTitleLength = sizeof kTitle - 1;
// Blank columns between the parts of the power line.
static const int kPartGap = 2;

// The powers that protect, as the power line names them, each in its
// power's colour.
struct Protection {
    int power;
    const char *word;
};
static const Protection kProtections[] = {{POWER_SHIELD, "SHIELD "}, {POWER_SUPER, "SUPER "}};
static const char kDoubling[] = "SCORE x2 ";

// One frame of counting; true when the double rate ends with it.
static bool countFrame(int &stepCount, int &bonusFrames, int &score, int gameStep) {
    stepCount++;
    if (stepCount >= gameStep) {
        score++;
        stepCount = 0;
    }
    if (bonusFrames > kBonusLength - 1) {
        bonusFrames = 0;
        return true;
    }
    if (gameStep == kDoubleStep)
        bonusFrames++;
    return false;
}

// The columns between the right wall and the screen's last column, which is
// kept spare.
static int roomRightOfWall(int horizontal) { return horizontal - 2 - Corridor::rightWall(horizontal); }

// Where text of this length starts when centred on `centre`: moved right just
// far enough to stay off the right wall, or left to stay on the screen.
static int startRightOfWall(int length, int centre, int horizontal) {
    int start = centre - length / 2;
    if (start + length > horizontal - 1)
        start = horizontal - 1 - length;
    const int first = Corridor::rightWall(horizontal) + 1;
    return start < first ? first : start;
}

Points::Points() : stepCount(0), bonusFrames(0), score(0) { registerInterest(STEP_EVENT); }

int Points::eventHandler(Event *event) {
    if (event->getType() != STEP_EVENT)
        return 0;
    step();
    return 1;
}

void Points::step() {
    GameManager &game = GameManager::getInstance();
    if (countFrame(stepCount, bonusFrames, score, game.getGameStep()))
        game.setGameStep(kNormalStep);
}

int Points::scoreAfter(int steps) const {
    int gameStep = GameManager::getInstance().getGameStep();
    int steppedCount = stepCount;
    int steppedBonus = bonusFrames;
    int steppedScore = score;
    for (int i = 0; i < steps; i++)
        if (countFrame(steppedCount, steppedBonus, steppedScore, gameStep))
            gameStep = kNormalStep;
    return steppedScore;
}

// The step that finds 300 counted frames ends the double rate.
int Points::getBonusStepsLeft() const { return bonusFrames > 0 ? kBonusLength + 1 - bonusFrames : 0; }

// Where the box would cover the wall it moves right; where it has no room
// there either, the number stands alone, and where even that has none it is
// left out rather than shown cut.
void Points::draw() {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const int horizontal = graphics.getHorizontal();
    const int colour = bonusFrames > 0 ? PowerUp::colourOf(POWER_DOUBLE_SCORE) : kNormalColour;
    const int column = (3 * horizontal) / 4;
    const std::string number = NumberToString(score);
    const std::string forms[] = {"|     " + number + "    |", number};
    const std::string line = TextFit::fitted(forms, roomRightOfWall(horizontal));
    const int start = startRightOfWall(static_cast<int>(line.length()), column, horizontal);
    const int centre = line.empty() ? column : start + static_cast<int>(line.length()) / 2;
    graphics.drawString(Position(startRightOfWall(kTitleLength, centre, horizontal), kTitleRow), kTitle,
                        JUSTIFY_LEFT, colour);
    graphics.drawString(Position(start, kScoreRow), line, JUSTIFY_LEFT, colour);
    drawPowerLine(centre, horizontal);
}

// The player's character, under either of the types it takes, or nullptr.
static const Character *characterInWorld() {
    static const int kTypes[] = {TypeIndex::numberOf(ContactRules::kPlayerType),
                                  TypeIndex::numberOf(Character::kSuperType)};
    WorldManager &world = WorldManager::getInstance();
    for (const int type : kTypes)
        for (const Object *object : world.objectsOfType(type))
            if (const Character *character = dynamic_cast<const Character *>(object))
                return character;
    return nullptr;
}

// What protects, then what doubles, each with its seconds; on a screen too
// narrow for both the protection alone, which decides the game.
void Points::drawPowerLine(int centre, int horizontal) const {
    struct Part {
        std::string text;
        int colour;
    };
    Part parts[2];
    int count = 0;
    const Character *character = characterInWorld();
    const int power = character != nullptr ? character->getPower() : POWER_NONE;
    for (const Protection &protection : kProtections)
        if (power == protection.power)
            parts[count++] = {protection.word + std::to_string(Seconds::left(character->getPowerStepsLeft())),
                              PowerUp::colourOf(protection.power)};
    if (bonusFrames > 0)
        parts[count++] = {kDoubling + std::to_string(Seconds::left(getBonusStepsLeft())),
                          PowerUp::colourOf(POWER_DOUBLE_SCORE)};
    if (count == 0)
        return;
    // Both parts, or the first alone.
    const std::string both = count == 2 ? parts[0].text + std::string(kPartGap, ' ') + parts[1].text : parts[0].text;
    const std::string forms[] = {both, parts[0].text};
    const int chosen = TextFit::firstFitting(forms, count, roomRightOfWall(horizontal));
    if (chosen < 0)
        return;
    GraphicsManager &graphics = GraphicsManager::getInstance();
    int start = startRightOfWall(static_cast<int>(forms[chosen].length()), centre, horizontal);
    for (int i = 0; i < count - chosen; i++) {
        graphics.drawString(Position(start, kPowerRow), parts[i].text, JUSTIFY_LEFT, parts[i].colour);
        start += static_cast<int>(parts[i].text.length() + kPartGap);
    }
}

int Points::getScore() const { return score; }

void Points::setScore(int newScore) { score = newScore; }

int Points::getBonusFrames() const { return bonusFrames; }

// A string stream here cost more than the rest of the score's frame.
std::string Points::NumberToString(int value) { return std::to_string(value); }

// Among the few objects of the empty type, not the whole world.
const Points *Points::inWorld() {
    for (const Object *object : WorldManager::getInstance().objectsOfType(TypeIndex::numberOf("")))
        if (const Points *points = dynamic_cast<const Points *>(object))
            return points;
    return nullptr;
}

int Points::scoreInWorld() {
    const Points *points = inWorld();
    return points != nullptr ? points->getScore() : -1;
}
