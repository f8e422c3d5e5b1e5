// The GAME OVER banner: shown for 30 frames, then the game ends. Drawn on
// top of the world, so that the walls falling on through it cannot cut it.
#include "GameOver.h"

#include <new>

#include "BestScore.h"
#include "BestScorePath.h"
#include "Event.h"
#include "GameManager.h"
#include "GameStart.h"
#include "GraphicsManager.h"
#include "Palette.h"
#include "Points.h"
#include "TextFit.h"
#include "WorldManager.h"

static const int kBannerColour = COLOUR_RED;
static const int kShownFrames = 30;
static const int kFinalLineColour = COLOUR_YELLOW;
static const char kFinalGap[] = "   ";

// Every row is 78 wide, blanks included, so all rows start in one column.
static const char *const kBanner[] = {
    "    ___      ___      ___      ___           ___      ___      ___      ___   ",
    "   /\\  \\    /\\  \\    /\\__\\    /\\  \\         /\\  \\    /\\__\\    /\\  \\    /\\  \\  ",
    "  /::\\  \\  /::\\  \\  /::L_L_  /::\\  \\       /::\\  \\  /:/ _/_  /::\\  \\  /::\\  \\ ",
    " /:/\\:\\__\\/::\\:\\__\\/:/L:\\__\\/::\\:\\__\\     /:/\\:\\__\\|::L/\\__\\/::\\:\\__\\/::\\:\\__\\",
    " \\:\\:\\/__/\\/\\::/  /\\/_/:/  /\\:\\:\\/  /     \\:\\/:/  /|::::/  /\\:\\:\\/  /\\;:::/  /",
    "  \\::/  /   /:/  /   /:/  /  \\:\\/  /       \\::/  /  L;;/__/  \\:\\/  /  |:\\/__/ ",
    "   \\/__/    \\/__/    \\/__/    \\/__/         \\/__/             \\/__/    \\|__|  ",
};

GameOver::GameOver() : countdown(kShownFrames), storedBest(-1), bestKept(false) {
    lookAtTheBest();
    GraphicsManager &graphics = GraphicsManager::getInstance();
    setPosition(Position(graphics.getHorizontal() / 2, graphics.getVertical() / 2));
    registerInterest(STEP_EVENT);
    setOverlay(true);
}

// Leaves a title behind, so that a world outliving this screen can start
// another game. Without room for it nothing is lost: this game has ended.
GameOver::~GameOver() { new (std::nothrow) GameStart; }

int GameOver::eventHandler(Event *event) {
    if (event->getType() != STEP_EVENT)
        return 0;
    step();
    return 1;
}

void GameOver::step() {
    countdown--;
    if (countdown <= 0) {
        WorldManager::getInstance().markForDelete(this);
        GameManager::getInstance().setGameOver();
        return;
    }
    lookAtTheBest();
}

// The save comes after the last frame, once the score is final: every frame
// asks again what it would meet, so that "New best!" is never shown where a
// lock, a full disk or a size limit stands in its way, nor a best beaten
// that another game has raised meanwhile.
void GameOver::lookAtTheBest() {
    const BestScore best(BestScorePath::defaultPath());
    storedBest = best.load();
    std::string why;
    bestKept = best.checkNow(endingScore(), why) == 0;
}

int GameOver::endingScore() const {
    const Points *points = Points::inWorld();
    return points == nullptr ? 0 : points->scoreAfter(countdown);
}

void GameOver::draw() {}

void GameOver::drawOverlay() {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const Position centre = getPosition();
    const int rows = static_cast<int>(sizeof kBanner / sizeof kBanner[0]);
    for (int i = 0; i < rows; i++)
        graphics.drawString(Position(centre.getX(), centre.getY() - rows / 2 + i), kBanner[i], JUSTIFY_CENTRE,
                            kBannerColour);
    drawFinalLine(centre.getY() - rows / 2, rows);
}

// Under the banner, or above it where the screen ends first; left out where
// neither row is on the screen. A screen too narrow for the best keeps the
// score, and one too narrow for the score shows no line rather than a cut
// number.
void GameOver::drawFinalLine(int bannerTop, int bannerRows) const {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const int horizontal = graphics.getHorizontal();
    const FinalLineForms forms = getFinalLineForms();
    const std::string line = TextFit::fitted(forms.data(), static_cast<int>(forms.size()), horizontal);
    if (line.empty())
        return;
    int row = bannerTop + bannerRows;
    if (row >= graphics.getVertical())
        row = bannerTop - 1;
    if (row < 0)
        return;
    // Blanks across the whole row, as the banner's rows have, so that the
    // score box cannot show through on a short screen.
    std::string padded(static_cast<size_t>(horizontal), ' ');
    const int start = getPosition().getX() - static_cast<int>(line.length()) / 2;
    padded.replace(static_cast<size_t>(start < 0 ? 0 : start), line.length(), line);
    padded.resize(static_cast<size_t>(horizontal));
    graphics.drawString(Position(0, row), padded, JUSTIFY_LEFT, kFinalLineColour);
}

// The score counts on while the banner shows, one step for each frame left,
// and the game ends with that score: the line says it from the first frame.
std::string GameOver::getFinalLine() const { return getFinalLineForms()[0]; }

GameOver::FinalLineForms GameOver::getFinalLineForms() const {
    if (Points::inWorld() == nullptr)
        return {"", ""};
    const int ending = endingScore();
    const std::string line = "Final score: " + std::to_string(ending);
    if (storedBest >= ending)
        return {line + kFinalGap + "Best: " + std::to_string(storedBest), line};
    return {bestKept ? line + kFinalGap + "New best!" : line, line};
}

int GameOver::getCountdown() const { return countdown; }
