// The title's lines below the prompt, read back from the real window at
// several heights: the best score two rows under the prompt, the key line
// on the bottom row, only below the blank row under the prompt.
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FileText.h"
#include "GameStart.h"
#include "GraphicsManager.h"
#include "PlayFixture.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

using GameStartBestScoreTest = PlayFixture;

// The key line names what each power key does, shortened to the width.
const std::string kKeysWide =
    "arrows leap  up higher  down drop  x shield  c super  v none  z colour only  p pause  q quit  h help";
const std::string kKeys80 = "arrows leap  x shield  c super  v none  z colour only  p pause  q quit  h help";
const std::string kKeys40 = "arrows leap  p pause  q quit  h help";
const std::string kPrompt = "Press P to Play, Press Q to Quit";

// The text centred on a row of this width, clipped at both sides.
std::string centred(const std::string &text, int width) {
    std::string row(static_cast<size_t>(width), ' ');
    const int start = width / 2 - static_cast<int>(text.size()) / 2;
    for (int i = 0; i < static_cast<int>(text.size()); i++)
        if (start + i >= 0 && start + i < width)
            row[static_cast<size_t>(start + i)] = text[static_cast<size_t>(i)];
    return row;
}

void keepBest(const std::string &text) {
    const std::string state = getenv("XDG_STATE_HOME");
    mkdir(state.c_str(), 0700);
    mkdir((state + "/quillmere").c_str(), 0700);
    writeFile(state + "/quillmere/best-score", text);
}

} // namespace

TEST_F(GameStartBestScoreTest, BestAndKeyLinesTakeOnlyTheRowsBelowTheBlankUnderThePrompt) {
    const struct {
        int columns;
        int rows;
        bool best;
        int bestRow; // -1: not shown
        int keysRow; // -1: not shown
        std::string keys;
    } cases[] = {
        {80, 24, true, 19, 23, kKeys80},    {80, 24, false, -1, 23, kKeys80},   {80, 17, true, 15, 16, kKeys80},
        {80, 16, true, 15, -1, kKeys80},    {80, 16, false, -1, 15, kKeys80},   {80, 15, true, 14, -1, kKeys80},
        {80, 15, false, -1, 14, kKeys80},   {80, 14, true, -1, -1, kKeys80},    {40, 24, true, 19, 23, kKeys40},
        {120, 40, true, 27, 39, kKeysWide}, {100, 30, false, -1, 29, kKeysWide}, {99, 30, false, -1, 29, kKeys80},
        {78, 24, false, -1, 23, kKeys80},
        {77, 24, false, -1, 23, "arrows leap  x shield  c super  v none  p pause  q quit  h help"},
        {40, 12, true, -1, -1, kKeys40},
        {36, 24, false, -1, 23, kKeys40},
        {35, 24, false, -1, 23, "arrows leap  q quit  h help"},
        {57, 24, false, -1, 23, "arrows leap  x shield  c super  p pause  q quit  h help"},
        {11, 24, false, -1, 23, "arrows leap"}, {10, 24, false, -1, -1, ""},
    };
    for (const auto &c : cases) {
        const std::string name = std::to_string(c.columns) + "x" + std::to_string(c.rows) + (c.best ? " best" : "");
        useScreen(c.columns, c.rows);
        ASSERT_EQ(c.rows, GraphicsManager::getInstance().getVertical()) << name;
        if (c.best)
            keepBest("57\n");
        else
            keepBest("not a score\n");
        GameStart *title = new GameStart;
        EXPECT_EQ(c.best ? 57 : -1, title->getBestScore()) << name;
        werase(GraphicsManager::getInstance().getBuffer());
        WorldManager::getInstance().draw();
        const int prompt = c.rows / 2 + 5;
        EXPECT_EQ(centred(kPrompt, c.columns), TestTerminal::rowText(prompt)) << name;
        for (int y = prompt + 1; y < c.rows; y++) {
            std::string expected(static_cast<size_t>(c.columns), ' ');
            if (y == c.bestRow)
                expected = centred("Best score: 57", c.columns);
            if (y == c.keysRow)
                expected = centred(c.keys, c.columns);
            EXPECT_EQ(expected, TestTerminal::rowText(y)) << name << ", row " << y;
        }
        if (c.bestRow >= 0) {
            const int x = c.columns / 2 - 7;
            EXPECT_EQ(3, TestTerminal::pairAt(x, c.bestRow)) << name;
            EXPECT_TRUE(TestTerminal::boldAt(x, c.bestRow)) << name;
        }
        if (c.keysRow >= 0) {
            EXPECT_EQ(7, TestTerminal::pairAt(c.columns / 2, c.keysRow)) << name;
            EXPECT_TRUE(TestTerminal::boldAt(c.columns / 2, c.keysRow)) << name;
        }
        emptyWorld();
    }
}

// Narrowing the screen only ever drops keys: what is shown fits whole, and
// the arrows, without which there is no play, are the last to go.
TEST(GameStartKeyLine, NarrowerScreensDropKeysWholeAndTheArrowsLast) {
    const std::string arrows = "arrows leap";
    std::string wider = GameStart::keyLineFor(200);
    for (int columns = 199; columns >= 0; columns--) {
        const std::string line = GameStart::keyLineFor(columns);
        EXPECT_LE(static_cast<int>(line.length()), columns) << "at " << columns << ": '" << line << "'";
        EXPECT_EQ(line.empty(), columns < static_cast<int>(arrows.length()))
            << "at " << columns << ": '" << line << "'";
        if (!line.empty()) {
            EXPECT_EQ(line.compare(0, arrows.length(), arrows), 0) << "at " << columns << ": '" << line << "'";
        }
        // Every key still shown was shown one column wider, in the same words.
        size_t from = 0;
        while (from < line.length()) {
            size_t to = line.find("  ", from);
            if (to == std::string::npos)
                to = line.length();
            const std::string key = line.substr(from, to - from);
            EXPECT_NE(wider.find(key), std::string::npos) << "at " << columns << ": '" << key << "' is new";
            from = to + 2;
        }
        wider = line;
    }
}
