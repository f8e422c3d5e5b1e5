// The title screen: the VORKAN banner and the prompt, centred; "p" starts a
// game, "q" quits, "h" shows the how-to-play page until the next key.
#include "GameStart.h"

#include <string>

#include "BestScore.h"
#include "BestScorePath.h"
#include "Event.h"
#include "EventKeyboard.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "HowToPlay.h"
#include "InputManager.h"
#include "LogManager.h"
#include "ObjectFactory.h"
#include "Palette.h"
#include "PlayControls.h"
#include "Points.h"
#include "TextFit.h"
#include "WallManager.h"
#include "WorldManager.h"

static const int kTitleColour = COLOUR_RED;
enum TitleAction { NO_ACTION, PLAY, QUIT, HELP };
struct TitleKey {
    int key;
    TitleAction action;
};
static const TitleKey kTitleKeys[] = {{'p', PLAY}, {'P', PLAY}, {'q', QUIT}, {'Q', QUIT}, {'h', HELP}, {'?', HELP}};
// Play and quit here, pause and quit in play: they must act however many
// other keys are queued.
static const int kKeptKeys[] = {'p', 'P', 'q', 'Q'};
static const int kPromptOffset = 5;
static const char kPrompt[] = "Press P to Play, Press Q to Quit";
static const int kBestOffset = 2;
static const int kBestColour = COLOUR_YELLOW;
static const int kKeysColour = COLOUR_WHITE;
// The key line, longest first: the first that fits across the screen is
// shown. The arrows, without which there is no play, go last.
static const std::string kKeyLines[] = {
    "arrows leap  up higher  down drop  x shield  c super  v none  z colour only  p pause  q quit  h help",
    "arrows leap  x shield  c super  v none  z colour only  p pause  q quit  h help",
    "arrows leap  x shield  c super  v none  p pause  q quit  h help",
    "arrows leap  x shield  c super  p pause  q quit  h help",
    "arrows leap  p pause  q quit  h help",
    "arrows leap  q quit  h help",
    "arrows leap  h help",
    "arrows leap",
};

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

static TitleAction actionFor(int key) {
    for (const TitleKey &k : kTitleKeys)
        if (k.key == key)
            return k.action;
    return NO_ACTION;
}

GameStart::GameStart() : bestScore(BestScore(BestScorePath::defaultPath()).load()), page(nullptr) {
    setType("GameStart");
    GraphicsManager &graphics = GraphicsManager::getInstance();
    setPosition(Position(graphics.getHorizontal() / 2, graphics.getVertical() / 2));
    registerInterest(KEYBOARD_EVENT);
    for (int key : kKeptKeys)
        InputManager::getInstance().keepKey(key);
}

int GameStart::open(std::string &why) {
    const GameStart *title = new GameStart;
    // The keyboard is its one interest; only a registry without room refuses it.
    if (title->getInterestCount() > 0)
        return 0;
    LogManager::getInstance().writeLog("Error starting game manager!\n");
    GameManager::getInstance().setGameOver();
    why = "the title screen could not be set up: out of memory";
    return -1;
}

int GameStart::eventHandler(Event *e) {
    // Logged for every event, before it is looked at.
    LogManager::getInstance().writeLog("GAMESTART HAS BEEN CREATED");
    if (e->getType() != KEYBOARD_EVENT)
        return 0;
    const TitleAction action = actionFor(static_cast<EventKeyboard *>(e)->getKey());
    // "q" quits from the page too: the title is still the one listening.
    if (action == QUIT)
        GameManager::getInstance().setGameOver();
    else if (page != nullptr)
        closePage();
    else if (action == PLAY)
        composeGame();
    else if (action == HELP)
        page = new HowToPlay;
    return 1;
}

// Deleted at the start of the next frame, before the title draws again.
void GameStart::closePage() {
    WorldManager::getInstance().markForDelete(page);
    page = nullptr;
}

bool GameStart::isPageOpen() const { return page != nullptr; }

void GameStart::composeGame() {
    // Creation order is the order in which the world steps and draws them,
    // and the log records and the tests pin it.
    new WallManager;
    new ObjectFactory;
    new Points;
    new PlayControls;
    WorldManager::getInstance().markForDelete(this);
    // Said now, while the log is open: the score is saved after it closes.
    std::string why;
    if (BestScore(BestScorePath::defaultPath()).check(why) < 0)
        LogManager::getInstance().writeLog("Best score will not be saved: %s", why.c_str());
}

void GameStart::draw() {
    if (page != nullptr)
        return;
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
        graphics.drawString(Position(column, bottom), keyLineFor(graphics.getHorizontal()), JUSTIFY_CENTRE,
                            kKeysColour);
}

std::string GameStart::keyLineFor(int columns) { return TextFit::fitted(kKeyLines, columns); }

int GameStart::getBestScore() const { return bestScore; }

int GameStart::getBannerRowCount() { return kBannerRows; }

std::string GameStart::getBannerRow(int row) {
    if (row < 0 || row >= kBannerRows)
        return "";
    return kBanner[row];
}
