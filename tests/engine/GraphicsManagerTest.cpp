// The screen on a real pseudo-terminal: size, string placement and clipping,
// colour pairs and bold read back from the buffer window, the frame swap,
// and a start-up that cannot open the terminal.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "GraphicsManager.h"
#include "LogManager.h"
#include "TestTerminal.h"

namespace {

struct ScreenSize {
    int columns;
    int rows;
};

void PrintTo(const ScreenSize &size, std::ostream *out) { *out << size.columns << "x" << size.rows; }

class GraphicsScreen : public ::testing::TestWithParam<ScreenSize> {
protected:
    GraphicsScreen() : term(GetParam().columns, GetParam().rows) {}
    void SetUp() override { ASSERT_TRUE(term.startScreen()); }
    void TearDown() override { graphics.shutDown(); }

    int width() const { return GetParam().columns; }
    int height() const { return GetParam().rows; }

    // A row holding text from column start on, clipped at both edges.
    std::string rowWith(const std::string &text, int start) const {
        std::string row(width(), ' ');
        for (int i = 0; i < static_cast<int>(text.size()); i++)
            if (start + i >= 0 && start + i < width())
                row[start + i] = text[i];
        return row;
    }

    void expectBlank(const std::string &when) const {
        const std::string blank(width(), ' ');
        for (int y = 0; y < height(); y++)
            EXPECT_EQ(TestTerminal::rowText(y), blank) << when << ", row " << y;
    }

    TestTerminal term;
    GraphicsManager &graphics = GraphicsManager::getInstance();
};

INSTANTIATE_TEST_SUITE_P(Sizes, GraphicsScreen, ::testing::Values(ScreenSize{80, 24}, ScreenSize{59, 17}),
                         [](const ::testing::TestParamInfo<ScreenSize> &info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

TEST_P(GraphicsScreen, ReportsTheTerminalSizeAndCoversItWithTheBuffer) {
    EXPECT_EQ(graphics.getHorizontal(), width());
    EXPECT_EQ(graphics.getVertical(), height());
    ASSERT_NE(graphics.getBuffer(), nullptr);
    EXPECT_EQ(getmaxx(graphics.getBuffer()), width());
    EXPECT_EQ(getmaxy(graphics.getBuffer()), height());
    expectBlank("after start-up");
}

TEST_P(GraphicsScreen, StringsArePlacedByTheirJustificationAndClippedCellByCell) {
    const std::string long78 = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!#$%&()*+,-./:;<";
    ASSERT_EQ(long78.size(), 78u);
    struct Case {
        const char *name;
        std::string text;
        int x;
        Justification justification;
        int firstColumn;
    };
    const int right = width() - 1;
    const std::vector<Case> cases = {
        {"SCORE centred at 60", "SCORE", 60, JUSTIFY_CENTRE, 58},
        {"four characters centred", "ABCD", 30, JUSTIFY_CENTRE, 28},
        {"five characters centred", "ABCDE", 30, JUSTIFY_CENTRE, 28},
        {"78 characters centred at 40", long78, 40, JUSTIFY_CENTRE, 1},
        {"78 characters centred at 30", long78, 30, JUSTIFY_CENTRE, -9},
        {"left justified", "LEFT", 7, JUSTIFY_LEFT, 7},
        {"left justified past the right edge", "EDGE", right - 1, JUSTIFY_LEFT, right - 1},
        {"centred across the left edge", "abcdefg", 1, JUSTIFY_CENTRE, -2},
        {"empty", "", 20, JUSTIFY_CENTRE, 20},
    };
    // One case a row, so a character that wrapped would show on the next.
    std::vector<std::string> expected(height(), std::string(width(), ' '));
    for (size_t row = 0; row < cases.size(); row++) {
        const Case &c = cases[row];
        const int y = static_cast<int>(row) * 2;
        EXPECT_EQ(graphics.drawString(Position(c.x, y), c.text, c.justification, 2), 0) << c.name;
        expected[y] = rowWith(c.text, c.firstColumn);
    }
    for (int y = 0; y < height(); y++) {
        const std::string name = y % 2 == 0 && y / 2 < static_cast<int>(cases.size()) ? cases[y / 2].name : "between";
        EXPECT_EQ(TestTerminal::rowText(y), expected[y]) << name << ", row " << y;
    }
    if (width() >= 63) {
        EXPECT_EQ(TestTerminal::glyphAt(58, 0), 'S');
        EXPECT_EQ(TestTerminal::glyphAt(62, 0), 'E');
    }
}

TEST_P(GraphicsScreen, CharactersOutsideTheScreenAreSkippedWithoutError) {
    const struct {
        const char *name;
        int x, y;
    } cases[] = {
        {"row -1", 5, -1},
        {"column equal to the width", width(), 5},
        {"row equal to the height", 5, height()},
        {"column -1", -1, 5},
        {"far above and left", -1000, -1000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(graphics.drawCh(Position(c.x, c.y), '#', 1), 0) << c.name;
    expectBlank("after drawing off the screen");
}

// The window grows with the terminal; what it covers then is drawn, though
// the size the game lays itself out by stays the one read at start-up.
TEST_P(GraphicsScreen, CellsBeyondTheStartUpSizeAreDrawnOnceTheTerminalGrew) {
    ASSERT_EQ(resizeterm(height() + 4, width() + 6), OK);
    EXPECT_EQ(graphics.drawCh(Position(width() + 5, height() + 3), '#', 2), 0);
    EXPECT_EQ(TestTerminal::glyphAt(width() + 5, height() + 3), '#');
    EXPECT_EQ(graphics.drawCh(Position(width() + 6, height()), '%', 2), 0) << "just beyond the grown window";
    EXPECT_EQ(graphics.getHorizontal(), width());
}

TEST_P(GraphicsScreen, EveryCellIsBoldInItsOwnColourPair) {
    // Pair 0 after pair 3 shows that a cell's colour does not leak into the next.
    const int colours[] = {3, 0, 1, 7, 4, 2, 6, 5};
    for (int frame = 0; frame < 2; frame++) {
        for (int i = 0; i < 8; i++)
            graphics.drawCh(Position(10 + i, 4), static_cast<char>('a' + i), colours[i]);
        for (int i = 0; i < 8; i++) {
            EXPECT_EQ(TestTerminal::glyphAt(10 + i, 4), 'a' + i) << "frame " << frame << ", colour " << colours[i];
            EXPECT_EQ(TestTerminal::pairAt(10 + i, 4), colours[i]) << "frame " << frame << ", colour " << colours[i];
            EXPECT_TRUE(TestTerminal::boldAt(10 + i, 4)) << "frame " << frame << ", colour " << colours[i];
        }
        EXPECT_EQ(graphics.swapBuffers(), 0);
    }
}

TEST_P(GraphicsScreen, PairsOneToSevenAreTheirColourOnBlack) {
    for (short pair = 1; pair <= 7; pair++) {
        short foreground = -1, background = -1;
        ASSERT_EQ(pair_content(pair, &foreground, &background), OK) << "pair " << pair;
        EXPECT_EQ(foreground, pair) << "pair " << pair;
        EXPECT_EQ(background, COLOR_BLACK) << "pair " << pair;
    }
}

TEST_P(GraphicsScreen, SwapShowsTheFrameAndLeavesTheNextOneBlank) {
    graphics.drawString(Position(3, 2), "FRAME", JUSTIFY_LEFT, 6);
    EXPECT_EQ(graphics.swapBuffers(), 0);
    expectBlank("buffer after the first swap");
    EXPECT_EQ(static_cast<char>(mvwinch(curscr, 2, 3) & A_CHARTEXT), 'F') << "the terminal shows the frame";
    EXPECT_EQ(static_cast<char>(mvwinch(curscr, 2, 7) & A_CHARTEXT), 'E') << "the terminal shows the frame";

    EXPECT_EQ(graphics.swapBuffers(), 0);
    for (int y = 0; y < height(); y++)
        for (int x = 0; x < width(); x++)
            ASSERT_EQ(static_cast<char>(mvwinch(curscr, y, x) & A_CHARTEXT), ' ')
                << "the terminal after an empty frame, cell " << x << "," << y;
}

// What the terminal shows of a row, as ncurses last sent it.
std::string shownRow(int y) {
    std::string text;
    for (int x = 0; x < getmaxx(curscr); x++)
        text += static_cast<char>(mvwinch(curscr, y, x) & A_CHARTEXT);
    return text;
}

// A line that takes nothing more (flow control, a reader far behind) holds
// the refresh back; the frames meanwhile still leave the buffer blank and
// leave nothing behind, so the next refresh shows exactly the latest frame.
// Sent, the held frame would block for ever: the alarm ends the binary then.
TEST_P(GraphicsScreen, FramesTheLineCannotTakeWaitAndTheNextShowsOnlyTheLatest) {
    const std::string blank(width(), ' ');
    graphics.drawString(Position(3, 2), "SHOWN", JUSTIFY_LEFT, 6);
    ASSERT_EQ(graphics.swapBuffers(), 0);
    term.stopOutput(true);
    alarm(20);
    for (int y : {5, 6}) {
        graphics.drawString(Position(1, y), "HELD", JUSTIFY_LEFT, 2);
        EXPECT_EQ(graphics.swapBuffers(), 0);
        expectBlank("buffer after a held frame");
    }
    alarm(0);
    EXPECT_EQ(shownRow(2), rowWith("SHOWN", 3)) << "held, the terminal still shows the frame before";
    EXPECT_EQ(shownRow(5), blank) << "held, a frame is not sent";
    term.stopOutput(false);
    graphics.drawString(Position(4, 7), "LATEST", JUSTIFY_LEFT, 3);
    EXPECT_EQ(graphics.swapBuffers(), 0);
    for (int y = 0; y < height(); y++)
        EXPECT_EQ(shownRow(y), y == 7 ? rowWith("LATEST", 4) : blank) << "after the line took output again, row " << y;
}

// A pause that comes while the line holds frames back must show the frame
// the game paused on, not the older one the terminal still shows.
TEST_P(GraphicsScreen, APauseShowsTheLastFrameEvenWhenTheLineHeldItBack) {
    graphics.drawString(Position(3, 2), "SHOWN", JUSTIFY_LEFT, 6);
    ASSERT_EQ(graphics.swapBuffers(), 0);
    term.stopOutput(true);
    alarm(20);
    graphics.drawString(Position(1, 5), "HELD", JUSTIFY_LEFT, 2);
    EXPECT_EQ(graphics.swapBuffers(), 0);
    alarm(0);
    ASSERT_EQ(graphics.holdShown(), 0);
    ASSERT_EQ(graphics.drawShown(), 0);
    EXPECT_EQ(TestTerminal::rowText(5), rowWith("HELD", 1)) << "the held frame, drawn again for the pause";
    EXPECT_EQ(TestTerminal::rowText(2), std::string(width(), ' ')) << "the frame before it is gone from the pause";
    graphics.releaseShown();
    term.stopOutput(false);
}

// Ctrl-S must reach the game as a key, not stop its output; the shell gets
// its flow control back with its other modes.
TEST_P(GraphicsScreen, FlowControlIsOffWhileTheScreenIsUpAndBackAfter) {
    EXPECT_EQ(term.modes().c_iflag & IXON, 0u) << "flow control while the screen is up";
    graphics.shutDown();
    EXPECT_NE(term.modes().c_iflag & IXON, 0u) << "flow control after the shut-down";
}

// The swap writes the blank back only into the cells it saw drawn; wherever
// that record could miss a cell it must erase the whole buffer instead. The
// lines the swap leaves marked for the next refresh tell which it did: a
// whole erase marks every one, the cells drawn mark only their own lines.
TEST_P(GraphicsScreen, EverySwapLeavesEveryCellBlankWhateverTheFrameDrew) {
    const int kWhole = -1;
    const struct {
        const char *name;
        std::function<void()> frame;
        int linesMarked;
    } cases[] = {
        {"a few cells", [this] { graphics.drawString(Position(5, 3), "FEW", JUSTIFY_LEFT, 3); }, 1},
        {"more cells drawn than the screen holds",
         [this] {
             for (int i = 0; i < 5000; i++)
                 graphics.drawCh(Position(1, 1), '*', 2);
             graphics.drawString(Position(3, 4), "PAST", JUSTIFY_LEFT, 2);
         },
         2},
        {"characters that waddch spreads over several cells",
         [this] {
             const char spread[] = {'\t', '\x01', '\x7f', static_cast<char>(200), '\b', '\n'};
             for (int i = 0; i < 6; i++)
                 graphics.drawCh(Position(2, 2 + i), spread[i], 4);
         },
         kWhole},
        {"a frame across a shrinking terminal",
         [this] {
             graphics.drawString(Position(width() - 4, height() - 1), "EDGE", JUSTIFY_LEFT, 5);
             resizeterm(height() - 3, width() - 5);
         },
         kWhole},
        {"a frame across the terminal growing back",
         [this] {
             graphics.drawString(Position(1, 1), "GROW", JUSTIFY_LEFT, 5);
             resizeterm(height(), width());
         },
         kWhole},
        // As when the resize arrives inside the refresh, which repaints at once.
        {"a frame across a resize already repainted",
         [this] {
             graphics.drawString(Position(1, 1), "WIDER", JUSTIFY_LEFT, 5);
             resizeterm(height() + 2, width() + 3);
             clearok(curscr, FALSE);
         },
         kWhole},
        {"a frame before the whole screen is repainted",
         [this] {
             graphics.drawString(Position(0, 0), "REPAINT", JUSTIFY_LEFT, 6);
             clearok(curscr, TRUE);
         },
         kWhole},
        {"a frame whose refresh repaints the whole screen",
         [this] {
             graphics.drawString(Position(0, 0), "REPAINT", JUSTIFY_LEFT, 6);
             clearok(graphics.getBuffer(), TRUE);
         },
         kWhole},
        {"a paused frame, the last picture copied back",
         [this] {
             graphics.drawShown();
             graphics.drawString(Position(width() / 2, height() / 2), "PAUSED", JUSTIFY_CENTRE, 7);
         },
         kWhole},
    };
    for (const auto &c : cases) {
        // A frame drawn and swapped before gives the swap a record to trust,
        // and the terminal a picture to copy back.
        graphics.drawString(Position(0, height() - 1), "before", JUSTIFY_LEFT, 1);
        graphics.swapBuffers();
        c.frame();
        EXPECT_EQ(graphics.swapBuffers(), 0) << c.name;
        WINDOW *buffer = graphics.getBuffer();
        int linesMarked = 0;
        for (int y = 0; y < getmaxy(buffer); y++) {
            linesMarked += is_linetouched(buffer, y) ? 1 : 0;
            for (int x = 0; x < getmaxx(buffer); x++) {
                const chtype cell = mvwinch(buffer, y, x);
                ASSERT_EQ(cell & (A_CHARTEXT | A_COLOR | A_BOLD), static_cast<chtype>(' '))
                    << c.name << ", cell " << x << "," << y;
            }
        }
        EXPECT_EQ(linesMarked, c.linesMarked == kWhole ? getmaxy(buffer) : c.linesMarked) << c.name;
    }
}

TEST_P(GraphicsScreen, SecondStartUpChangesNothing) {
    WINDOW *buffer = graphics.getBuffer();
    graphics.drawCh(Position(1, 1), 'K', 5);
    EXPECT_EQ(graphics.startUp(), 0);
    EXPECT_EQ(graphics.getBuffer(), buffer);
    EXPECT_EQ(graphics.getHorizontal(), width());
    EXPECT_EQ(graphics.getVertical(), height());
    EXPECT_EQ(TestTerminal::glyphAt(1, 1), 'K');
    EXPECT_EQ(TestTerminal::pairAt(1, 1), 5);
    graphics.drawCh(Position(2, 1), 'L', 0);
    EXPECT_TRUE(TestTerminal::boldAt(2, 1));
}

TEST(GraphicsColourNames, LowerCaseNamesMapToTheirPairsAndNothingElseDoes) {
    const struct {
        const char *name;
        int number;
    } cases[] = {
        {"red", 1},   {"green", 2}, {"yellow", 3}, {"blue", 4}, {"magenta", 5}, {"cyan", 6},  {"white", 7},
        {"Red", -1},  {"RED", -1},  {"black", -1}, {"", -1},    {" red", -1},   {"red ", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GraphicsManager::colorNumFromStr(c.name), c.number) << "\"" << c.name << "\"";
}

// NO_COLOR set and not empty turns every colour off at start-up, whatever
// its value: each cell is drawn in the terminal's own pair, still bold. Each
// start-up reads it again.
TEST(GraphicsNoColour, NoColorSetAndNotEmptyDrawsEveryCellInTheTerminalsOwnPair) {
    const char *saved = getenv("NO_COLOR");
    const std::string previous = saved != nullptr ? saved : "";
    const struct {
        const char *value; // nullptr: unset
        bool colour;
    } cases[] = {{nullptr, true}, {"", true}, {"1", false}, {"0", false}, {"no", false}};
    for (const auto &c : cases) {
        const std::string name = c.value == nullptr ? "unset" : std::string("\"") + c.value + "\"";
        if (c.value == nullptr)
            unsetenv("NO_COLOR");
        else
            setenv("NO_COLOR", c.value, 1);
        TestTerminal term(20, 5);
        ASSERT_TRUE(term.startScreen()) << name;
        GraphicsManager &graphics = GraphicsManager::getInstance();
        EXPECT_EQ(graphics.getPalette().isColourOn(), c.colour) << name;
        for (int colour = 0; colour <= 7; colour++) {
            graphics.drawCh(Position(colour, 1), 'x', colour);
            EXPECT_EQ(TestTerminal::pairAt(colour, 1), c.colour ? colour : 0) << name << ", colour " << colour;
            EXPECT_TRUE(TestTerminal::boldAt(colour, 1)) << name << ", colour " << colour;
        }
        EXPECT_EQ(graphics.drawString(Position(0, 2), "text", JUSTIFY_LEFT, 3), 0);
        EXPECT_EQ(TestTerminal::pairAt(0, 2), c.colour ? 3 : 0) << name;
        graphics.shutDown();
    }
    if (saved != nullptr)
        setenv("NO_COLOR", previous.c_str(), 1);
    else
        unsetenv("NO_COLOR");
}

// Each refusal leaves the manager unstarted, so all of them run in one process.
TEST(GraphicsStartUp, RefusesATerminalItCannotOpenAndSaysWhyOnStderr) {
    TempWorkDir dir;
    LogManager::getInstance().startUp(true);
    TestTerminal term(80, 24);
    GraphicsManager &graphics = GraphicsManager::getInstance();
    FILE *notATerminal = tmpfile();
    ASSERT_NE(notATerminal, nullptr);
    const struct {
        const char *name;
        const char *termName;
        bool onPty;
        const char *message;
    } cases[] = {
        {"unknown TERM", "xyz-unknown", true, "quillmere: cannot open the terminal (TERM=xyz-unknown)\n"},
        {"terminal without cursor addressing", "dumb", true,
         "quillmere: the terminal cannot move the cursor (TERM=dumb)\n"},
        {"TERM unset", nullptr, true, "quillmere: TERM is not set\n"},
        {"empty TERM", "", true, "quillmere: TERM is not set\n"},
        {"streams not a terminal", "xterm-256color", false,
         "quillmere: standard input and output must be a terminal (TERM=xterm-256color)\n"},
    };
    const std::string logBefore = dir.readLog();
    for (const auto &c : cases) {
        if (c.termName == nullptr)
            unsetenv("TERM");
        else
            setenv("TERM", c.termName, 1);
        if (!c.onPty)
            graphics.setTerminal(notATerminal, notATerminal);
        testing::internal::CaptureStderr();
        const int status = graphics.startUp();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.name;
        EXPECT_EQ(status, -1) << c.name;
    }
    EXPECT_EQ(dir.readLog(), logBefore) << "the graphics manager writes no log record of its own";
    LogManager::getInstance().shutDown();
    fclose(notATerminal);
}

// What the shell finds once the game gives the terminal back: the alternate
// screen blank; without one, the last picture above a clean bottom row,
// where the cursor is left.
TEST(GraphicsLeaving, TheAlternateScreenIsBlankedOrElseOnlyTheBottomRow) {
    const struct {
        const char *term;
        bool pictureStays;
    } cases[] = {{"xterm-256color", false}, {"vt100", true}};
    GraphicsManager &graphics = GraphicsManager::getInstance();
    for (const auto &c : cases) {
        TestTerminal term(80, 24, c.term);
        ASSERT_TRUE(term.startScreen()) << c.term;
        graphics.drawString(Position(0, 0), "TOP", JUSTIFY_LEFT, 2);
        graphics.drawString(Position(40, 23), "BOTTOM", JUSTIFY_LEFT, 2);
        ASSERT_EQ(graphics.swapBuffers(), 0) << c.term;
        EXPECT_EQ(graphics.blankForLeaving(), 0) << c.term;
        // newscr, what was last sent: putting the colours back leaves the
        // cells of curscr that they touch unknown, to be repainted.
        EXPECT_EQ(static_cast<char>(mvwinch(newscr, 0, 0) & A_CHARTEXT), c.pictureStays ? 'T' : ' ') << c.term;
        for (int x = 40; x < 46; x++)
            EXPECT_EQ(static_cast<char>(mvwinch(newscr, 23, x) & A_CHARTEXT), ' ') << c.term << ", column " << x;
        graphics.shutDown();
    }
}

} // namespace
