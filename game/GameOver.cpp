// The GAME OVER banner: shown for 30 frames, then the game ends.
#include "GameOver.h"

#include "Event.h"
#include "GameManager.h"
#include "GameStart.h"
#include "GraphicsManager.h"
#include "WorldManager.h"

static const int kBannerColour = 1;
static const int kShownFrames = 30;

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

GameOver::GameOver() : countdown(kShownFrames) {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    setPosition(Position(graphics.getHorizontal() / 2, graphics.getVertical() / 2));
    registerInterest("__step__");
}

// Leaves a title behind, so that a world outliving this screen can start
// another game.
GameOver::~GameOver() { new GameStart; }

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
    }
}

void GameOver::draw() {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const Position centre = getPosition();
    const int rows = static_cast<int>(sizeof kBanner / sizeof kBanner[0]);
    for (int i = 0; i < rows; i++)
        graphics.drawString(Position(centre.getX(), centre.getY() - rows / 2 + i), kBanner[i], JUSTIFY_CENTRE,
                            kBannerColour);
}

int GameOver::getCountdown() const { return countdown; }
