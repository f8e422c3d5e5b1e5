// The how-to-play page read back from the real window at several sizes: its
// lines, every enemy and power token in its own glyphs and colours, named;
// and the title's keys that open and close it, q quitting from it too.
#include <string>
#include <vector>

#include <curses.h>
#include <gtest/gtest.h>

#include "GameManager.h"
#include "GameStart.h"
#include "GraphicsManager.h"
#include "HowToPlay.h"
#include "LogRecords.h"
#include "PlayFixture.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

using HowToPlayTest = PlayFixture;

// Draws the how-to-play page at several screen sizes and looks up its texts and figures in the
// cells of the real window. Texts are found by searching the rows, and a figure is then checked
// cell by cell at offsets from where its name was found, so the page may move its figures without
// changing the tables here. The later tests drive the page through the title: one key opens it as
// a second object in the world, the next closes it or quits. Loops empty the world after each
// pass, because each makes its own page or title.
struct Found {
    int x;
    int y;
};

// The first place the text stands on the screen; x is -1 where it does not.
Found find(const std::string &text, int rows) {
    // Rows are searched from the top and each from the left, so a name that also occurs higher up
    // on the page is found there first.
    for (int y = 0; y < rows; y++) {
        const size_t at = TestTerminal::rowText(y).find(text);
        if (at != std::string::npos)
            return {static_cast<int>(at), y};
    }
    return {-1, -1};
}

std::string screenText(int rows) {
    std::string all;
    for (int y = 0; y < rows; y++)
        all += TestTerminal::rowText(y) + "\n";
    return all;
}

// The three checks are EXPECTs, so one wrong cell reports glyph, pair and boldness together and
// the remaining cells are still checked.
void expectCell(int x, int y, char glyph, int pair, const std::string &what) {
    EXPECT_EQ(glyph, TestTerminal::glyphAt(x, y)) << what << " at " << x << "," << y;
    EXPECT_EQ(pair, TestTerminal::pairAt(x, y)) << what << " at " << x << "," << y;
    EXPECT_TRUE(TestTerminal::boldAt(x, y)) << what << " at " << x << "," << y;
}

// Each figure by the cells it is drawn with, relative to the first letter
// of its name.
struct FigureCell {
    // Added to the column and row of the name's first letter; a negative dx lies to its left, a
    // negative dy above it.
    int dx;
    int dy;
    char glyph;
    int pair;
};
struct Figure {
    const char *name;
    std::vector<FigureCell> cells;
};

// With "star" found at column 10 of row 5, its X is expected at (7, 5), dashes at 6 and 8, and
// bars above and below at (7, 4) and (7, 6). The lists need not name every cell: the wall box has
// an A at -4 and -2 and says nothing of the cell between. Moving a figure relative to its name
// means changing these offsets.
const Figure kFigures[] = {
    {"star", {{-3, 0, 'X', 1}, {-4, 0, '-', 1}, {-2, 0, '-', 1}, {-3, -1, '|', 1}, {-3, 1, '|', 1}}},
    {"block",
     {{-5, 0, '|', 1}, {-4, 0, '\\', 1}, {-3, 0, '/', 1}, {-2, 0, '|', 1}, {-5, 1, '|', 1}, {-4, 1, '/', 1},
      {-3, 1, '\\', 1}, {-2, 1, '|', 1}}},
    {"wall box", {{-4, -1, 'A', 1}, {-2, -1, 'A', 1}, {-5, 0, 'H', 3}, {-2, 0, 'H', 3}, {-4, 1, 'V', 1}}},
    {"double score", {{-3, 0, '2', 3}, {-4, 0, '|', 3}, {-2, 0, '|', 3}, {-3, -1, '_', 3}}},
    {"shield", {{-3, 0, 'X', 2}, {-4, 0, '|', 2}, {-2, 0, '|', 2}, {-3, -1, '_', 2}}},
    {"super", {{-3, 0, 'S', 5}, {-4, 0, '|', 5}, {-2, 0, '|', 5}, {-3, -1, '_', 5}}},
};

} // namespace

TEST_F(HowToPlayTest, ThePageShowsTheGameItsKeysEveryFigureAndTheArrivalOnEverySize) {
    const struct {
        int columns;
        int rows;
        // Texts that must stand on the page, whole.
        std::vector<std::string> texts;
    } sizes[] = {
        {80,
         24,
         {"VORKAN: how to play", "leap across the corridor", "arrives ten seconds after p",
          "only colours the character yellow", "steep drop of about ten rows",
          "towards the wall you are on: no leap, and the next one dives", "shield: an enemy that touches you",
          "star: a bouncer sweeps from side to side, a rounder goes round a rectangle",
          "then leap within four frames (1/8 s): a higher leap", "a power lasts 1 to 10 seconds",
          "Any key returns to the title; q quits."}},
        {120,
         40,
         {"VORKAN: how to play", "The score counts the time survived.", "arrives ten seconds after p",
          "only colours the character yellow", "steep drop", "the next one dives", "rounder",
          "Any key returns to the title; q quits."}},
        {40,
         12,
         {"VORKAN: how to play", "Leap between the falling walls.", "You arrive ten seconds after p.",
          "down drop", "next leap dives", "z colour only  x shield  c super  v none",
          "p pause, q quit; any key: title"}},
        {40,
         24,
         {"Enemies knock you off the wall.", "star: a bouncer sweeps, a rounder loops",
          "up, down: just before the leap", "z x c v: on a wall, for 1 to 10 s"}},
    };
    for (const auto &s : sizes) {
        const std::string name = std::to_string(s.columns) + "x" + std::to_string(s.rows);
        useScreen(s.columns, s.rows);
        new HowToPlay;
        // The window is wiped just before drawing, so the cells read back come from this page
        // alone.
        werase(GraphicsManager::getInstance().getBuffer());
        WorldManager::getInstance().draw();
        const std::string screen = screenText(s.rows);
        // The page's own count of the rows it takes must agree with the screen it is given.
        EXPECT_LE(HowToPlay::rowsFor(s.columns, s.rows), s.rows) << name;
        for (const std::string &text : s.texts)
            EXPECT_NE(-1, find(text, s.rows).x) << name << ": no \"" << text << "\" in\n" << screen;
        EXPECT_EQ(1, TestTerminal::pairAt(find("VORKAN", s.rows).x, find("VORKAN", s.rows).y)) << name;
        for (const Figure &f : kFigures) {
            const Found at = find(f.name, s.rows);
            // A name that is missing gives -1, from which the offsets would point at meaningless
            // cells, so the test stops here.
            ASSERT_NE(-1, at.x) << name << ": " << f.name << " not named in\n" << screen;
            for (const FigureCell &c : f.cells)
                expectCell(at.x + c.dx, at.y + c.dy, c.glyph, c.pair, name + ", " + f.name);
        }
        emptyWorld();
    }
}

// The wide page needs exactly the room of its widest line: there it shows
// with that line whole from the first column; one column less, the narrow
// page.
TEST_F(HowToPlayTest, TheWidePageShowsWholeAtExactlyItsWidthAndNotOneColumnLess) {
    const std::string widest = "star: a bouncer sweeps from side to side, a rounder goes round a rectangle";
    // The line has 74 characters, so the wide page is expected at 74 columns and the narrow one at
    // 73. Each case looks for a sentence found on one page and not on the other.
    const int width = static_cast<int>(widest.length());
    const struct {
        int columns;
        const char *shown;
        const char *absent;
    } cases[] = {{width, "Cling to the walls", "Leap between the falling walls."},
                 {width - 1, "Leap between the falling walls.", "Cling to the walls"}};
    for (const auto &c : cases) {
        useScreen(c.columns, 30);
        new HowToPlay;
        WorldManager::getInstance().draw();
        const std::string screen = screenText(30);
        EXPECT_NE(find(c.shown, 30).x, -1) << c.columns << " columns:\n" << screen;
        EXPECT_EQ(find(c.absent, 30).x, -1) << c.columns << " columns:\n" << screen;
        if (c.columns == width) {
            // At this width the line fills its row, so it can be whole only if it starts in column
            // 0.
            EXPECT_EQ(find(widest, 30).x, 0) << screen;
        }
        emptyWorld();
    }
}

TEST_F(HowToPlayTest, ATinyScreenLosesLinesButKeepsTheTitleLine) {
    for (const auto &size : {std::make_pair(30, 8), std::make_pair(80, 10), std::make_pair(1, 1)}) {
        useScreen(size.first, size.second);
        new HowToPlay;
        WorldManager::getInstance().draw();
        // The title line is 19 characters long. On the 1x1 screen it cannot fit, so that case only
        // requires the page to be made and drawn without failing.
        if (size.first >= 19) {
            EXPECT_NE(-1, find("VORKAN: how to play", size.second).x) << size.first << "x" << size.second;
        }
        emptyWorld();
    }
}

TEST_F(HowToPlayTest, HOrQuestionMarkOpensThePageAndAnyKeyButQReturnsToTheTitle) {
    const struct {
        int open;
        int close;
    } cases[] = {{'h', 'x'}, {'?', 'p'}, {'h', 'P'}, {'?', 'h'}, {'h', KEY_LEFT}, {'h', 27}};
    WorldManager &world = WorldManager::getInstance();
    for (const auto &c : cases) {
        const std::string name = "open " + std::to_string(c.open) + ", close " + std::to_string(c.close);
        GameStart *title = new GameStart;
        press(c.open);
        EXPECT_TRUE(title->isPageOpen()) << name;
        // The page is an object of its own beside the title, which stays in the world but is not
        // drawn while the page is open.
        EXPECT_EQ(2, world.getObjectCount()) << name;
        world.update();
        world.draw();
        EXPECT_NE(-1, find("VORKAN: how to play", 24).x) << name;
        EXPECT_EQ(-1, find("Press P to Play", 24).x) << name << ": the title drawn under the page";
        press(c.close);
        EXPECT_FALSE(title->isPageOpen()) << name;
        EXPECT_FALSE(GameManager::getInstance().getGameOver()) << name;
        // Without the wipe, cells of the page drawn earlier could still be read back and pass for
        // a page left open.
        werase(GraphicsManager::getInstance().getBuffer());
        world.update();
        world.draw();
        // The count is taken after the update, when the closed page must be gone. More than one
        // object would mean it stayed or the key also started play.
        EXPECT_EQ(1, world.getObjectCount()) << name << ": the page or a game is left in the world";
        EXPECT_NE(-1, find("Press P to Play, Press Q to Quit", 24).x) << name;
        EXPECT_EQ(-1, find("how to play", 24).x) << name;
        emptyWorld();
    }
}

TEST_F(HowToPlayTest, QAndCapitalQOnThePageEndTheGame) {
    for (int key : {'q', 'Q'}) {
        GameManager::getInstance().reset();
        GameStart *title = new GameStart;
        press('h');
        // The title quits on q as well, so without this check the test could pass with no page
        // open.
        ASSERT_TRUE(title->isPageOpen());
        press(key);
        EXPECT_TRUE(GameManager::getInstance().getGameOver()) << "key " << key;
        emptyWorld();
    }
}

TEST_F(HowToPlayTest, TheHelpKeysReachNothingInPlay) {
    new GameStart;
    press('p');
    WorldManager &world = WorldManager::getInstance();
    // Removes the title that p marked, so the object count taken below is the steady one of a game
    // in play.
    world.update();
    deliverStep();
    const int objects = world.getObjectCount();
    for (int key : {'h', '?'}) {
        press(key);
        world.update();
        EXPECT_EQ(objects, world.getObjectCount()) << "key " << key;
        EXPECT_FALSE(GameManager::getInstance().isPaused()) << "key " << key;
        EXPECT_FALSE(GameManager::getInstance().getGameOver()) << "key " << key;
    }
    const std::vector<std::string> log = records();
    // The count stays at one after both help keys, so neither of them added a record by the title.
    EXPECT_EQ(1, countMessage(log, "GAMESTART HAS BEEN CREATED"));
}
