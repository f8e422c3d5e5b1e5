// The title screen: the VORKAN banner and the prompt, centred; "p" starts a
// game, "q" quits.
#include "GameStart.h"

#include <string>

#include "BestScore.h"
#include "Event.h"
#include "EventKeyboard.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "LogManager.h"
#include "ObjectFactory.h"
#include "PlayControls.h"
#include "Points.h"
#include "WallManager.h"
#include "WorldManager.h"

static const int kTitleColour = 1;
static const int kPlayKey = 'p';
static const int kQuitKey = 'q';
static const int kPromptOffset = 5;
static const char kPrompt[] = "Press P to Play, Press Q to Quit";
static const int kBestOffset = 2;
static const int kBestColour = 3;
static const int kKeysColour = 7;
static const char kKeys[] = "arrows leap  up/down shape  z x c v powers  p pause  q quit";

// Six ten-column letter cells, V O R K A N; every row is 60 wide, blanks
// included, so all rows start in one column and the letters line up.
static const char *const kBanner[] = {
    "__     __   _____   ______    __    __     ___    __     __ ",
    "::     ::  /:::::\\  ::::::\\   ::   /:/    /:::\\   ::\\    :: ",
    "::     :: /:/   \\:\\ ::   \\:\\  ::  /:/    /:/ \\:\\  :::\\   :: ",
    "\\:\\   /:/ ::     :: ::   /:/  :::::/    ::     :: ::\\:\\  :: ",
    " \\:\\ /:/  ::     :: ::::::/   :::::\\    ::::::::: :: \\:\\ :: ",
    "  \\:::/   \\:\\___/:/ ::  \\:\\   ::  \\:\\   ::     :: ::  \\:\\:: ",
    "   \\:/     \\:::::/  ::   \\:\\  ::   \\:\\  ::     :: ::   \\::: ",
};
static const int kBannerRows = static_cast<int>(sizeof kBanner / sizeof kBanner[0]);

GameStart::GameStart() : bestScore(BestScore(BestScore::defaultPath()).load()) {
    setType("GameStart");
    GraphicsManager &graphics = GraphicsManager::getInstance();
    setPosition(Position(graphics.getHorizontal() / 2, graphics.getVertical() / 2));
    registerInterest("__keyboard__");
}

int GameStart::eventHandler(Event *e) {
    // Logged for every event, before it is looked at.
    LogManager::getInstance().writeLog("GAMESTART HAS BEEN CREATED");
    if (e->getType() != KEYBOARD_EVENT)
        return 0;
    const int key = static_cast<EventKeyboard *>(e)->getKey();
    if (key == kPlayKey)
        start();
    else if (key == kQuitKey)
        GameManager::getInstance().setGameOver();
    return 1;
}

void GameStart::start() {
    // Creation order is the order in which the world steps and draws them.
    new WallManager;
    new ObjectFactory;
    new Points;
    new PlayControls;
    WorldManager::getInstance().markForDelete(this);
    // Said now, while the log is open: the score is saved after it closes.
    std::string why;
    if (BestScore(BestScore::defaultPath()).check(why) < 0)
        LogManager::getInstance().writeLog("Best score will not be saved: %s", why.c_str());
}

void GameStart::draw() {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const Position centre = getPosition();
    for (int i = 0; i < kBannerRows; i++)
        graphics.drawString(Position(centre.getX(), centre.getY() - kBannerRows / 2 + i), kBanner[i], JUSTIFY_CENTRE,
                            kTitleColour);
    graphics.drawString(Position(centre.getX(), centre.getY() + kPromptOffset), kPrompt, JUSTIFY_CENTRE, kTitleColour);
    drawBelowPrompt(centre.getY() + kPromptOffset);
}

// Only rows below the blank one under the prompt, so the layout above stays
// as it is; when just one such row is left, the best score takes it.
void GameStart::drawBelowPrompt(int promptRow) {
    GraphicsManager &graphics = GraphicsManager::getInstance();
    const int column = getPosition().getX();
    const int bottom = graphics.getVertical() - 1;
    const int bestRow = promptRow + kBestOffset;
    const bool bestShown = bestScore >= 0 && bestRow <= bottom;
    if (bestShown)
        graphics.drawString(Position(column, bestRow), "Best score: " + std::to_string(bestScore), JUSTIFY_CENTRE,
                            kBestColour);
    if (bottom > promptRow + 1 && !(bestShown && bottom == bestRow))
        graphics.drawString(Position(column, bottom), kKeys, JUSTIFY_CENTRE, kKeysColour);
}

int GameStart::getBestScore() const { return bestScore; }

int GameStart::getBannerRowCount() { return kBannerRows; }

std::string GameStart::getBannerRow(int row) {
    if (row < 0 || row >= kBannerRows)
        return "";
    return kBanner[row];
}
