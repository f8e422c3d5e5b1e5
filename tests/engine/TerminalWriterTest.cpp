// The bytes of a frame's cell changes on real terminal descriptions: which
// terminals take them at all, how bold is left, and that a frame larger than
// the writer's room arrives whole.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "GraphicsManager.h"
#include "TerminalWriter.h"
#include "TestTerminal.h"

namespace {

// A writer for the terminal the screen was opened on, writing to fd.
bool takeScreensTerminal(TerminalWriter &writer, bool colour, int fd = -1) {
    return writer.takeTerminal(colour, 24, 80, fd);
}

TEST(TerminalPath, EachTerminalTakesCellChangesOrNcursesRefreshForItsReason) {
    const struct {
        const char *term;
        const char *why; // null: cell changes
    } cases[] = {
        {"xterm-256color", nullptr},
        {"screen-256color", nullptr},
        {"linux", nullptr},
        {"vt100", nullptr},
        {"tmux-256color", nullptr},
        {"ansi", "writing the last cell scrolls the screen"},
        {"mach", "the cursor cannot move with attributes on"},
    };
    GraphicsManager &graphics = GraphicsManager::getInstance();
    for (const auto &c : cases) {
        TestTerminal term(80, 24, c.term);
        ASSERT_TRUE(term.startScreen()) << c.term;
        EXPECT_EQ(graphics.isSendingCellChanges(), c.why == nullptr) << c.term;
        EXPECT_STREQ(graphics.whyNcursesRefresh(), c.why) << c.term;
        graphics.shutDown();
    }
    TestTerminal term(80, 24, "xterm-256color");
    graphics.setCellChangesWanted(false);
    ASSERT_TRUE(term.startScreen());
    EXPECT_FALSE(graphics.isSendingCellChanges()) << "ncurses' refresh asked for";
    graphics.reset();
}

// From a bold red glyph to a plain blank of the white-on-black pair.
std::string leavingBold(const char *term, bool colour) {
    TestTerminal screen(80, 24, term);
    if (!screen.startScreen())
        return "no screen";
    TerminalWriter writer;
    if (!takeScreensTerminal(writer, colour))
        return "refused";
    writer.setLook(TerminalWriter::look(true, colour ? COLOR_RED : -1, colour ? COLOR_BLACK : -1));
    writer.discardBytes();
    writer.setLook(TerminalWriter::look(false, colour ? COLOR_WHITE : -1, colour ? COLOR_BLACK : -1));
    return writer.getBytes();
}

// One SGR with only what changed, where the terminal's strings show it
// takes ECMA-48 SGRs; a VT100 knows no SGR 22, so it is reset.
TEST(TerminalWriter, BoldIsLeftWithOneSgrOfWhatChangedOrByAResetWhereNothingElseWorks) {
    const struct {
        const char *term;
        bool colour;
        const char *bytes;
    } cases[] = {
        {"xterm-256color", true, "\033[22;37m"},
        {"screen-256color", true, "\033[22;37m"},
        {"linux", true, "\033[22;37m"},
        {"xterm-256color", false, "\033[22m"},
        {"vt100", false, "\033[m\017"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(leavingBold(c.term, c.colour), c.bytes) << c.term << (c.colour ? " in colour" : " without colour");
}

// The room is 64 KB; past it the bytes built go out first, in order.
TEST(TerminalWriter, AFrameLargerThanItsRoomArrivesWholeAndInOrder) {
    TestTerminal screen(80, 24, "xterm-256color");
    ASSERT_TRUE(screen.startScreen());
    char path[] = "/tmp/quillmere-writer-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    TerminalWriter writer;
    ASSERT_TRUE(takeScreensTerminal(writer, true, fd));
    std::string expected;
    for (int i = 0; i < 100000; i++) {
        const char glyph = static_cast<char>('a' + i % 26);
        writer.put(glyph);
        expected += glyph;
    }
    EXPECT_EQ(writer.writeOut(), 0);
    std::string written(expected.size() + 1, '\0');
    const ssize_t got = pread(fd, &written[0], written.size(), 0);
    close(fd);
    unlink(path);
    ASSERT_EQ(got, static_cast<ssize_t>(expected.size()));
    written.resize(static_cast<size_t>(got));
    EXPECT_TRUE(written == expected) << "the bytes arrived out of order";
}

} // namespace
