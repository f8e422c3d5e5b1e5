// The scripted games of the benchmark, played once with the buffer erased
// whole after every frame and once with the swap's own erase of the cells
// drawn: the terminal image and the buffer left for the next frame must be
// the same at every frame, cell for cell, and the terminal must be sent no
// more bytes.
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "ScriptedPlay.h"
#include "TestTerminal.h"

namespace {

const int kColumns = 80;
const int kRows = 24;
const int kCells = kColumns * kRows;
// What a player sees of a cell.
const chtype kSeen = A_CHARTEXT | A_COLOR | A_BOLD;

enum class Erase { Whole, Drawn };

// One frame as sent down the pipe: the terminal image (curscr, what ncurses
// knows the terminal shows), then the buffer as the next frame finds it.
typedef std::vector<chtype> FrameImage;

void appendWindow(WINDOW *window, FrameImage &image) {
    // curscr's cursor is put back, in case the next refresh relies on it.
    int cursorY = 0;
    int cursorX = 0;
    getyx(window, cursorY, cursorX);
    for (int y = 0; y < kRows; y++)
        for (int x = 0; x < kColumns; x++)
            image.push_back(mvwinch(window, y, x) & kSeen);
    wmove(window, cursorY, cursorX);
}

bool sendFrame(int channel, WINDOW *buffer) {
    FrameImage image;
    image.reserve(2 * kCells);
    appendWindow(curscr, image);
    appendWindow(buffer, image);
    const size_t size = image.size() * sizeof(chtype);
    return write(channel, image.data(), size) == static_cast<ssize_t>(size);
}

// The child: a fresh screen on a pseudo-terminal, whose output then goes to
// a file so that its bytes are counted exactly.
[[noreturn]] void playAndSend(int seed, Erase erase, int channel, const std::string &ttyPath) {
    int master = -1;
    int slave = -1;
    winsize size = {};
    size.ws_col = kColumns;
    size.ws_row = kRows;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        leaveChild(101);
    setenv("TERM", "screen-256color", 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    FILE *out = fdopen(dup(slave), "w");
    GraphicsManager &graphics = GraphicsManager::getInstance();
    graphics.setTerminal(out, fdopen(dup(slave), "r"));
    LogManager::getInstance().startUp(false);
    if (graphics.startUp() != 0 || InputManager::getInstance().startUp() != 0)
        leaveChild(102);
    GameManager::getInstance().setGameStep(30);
    fflush(out);
    const int tty = open(ttyPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (tty < 0 || dup2(tty, fileno(out)) < 0)
        leaveChild(103);

    ScriptedPlay play(seed);
    do {
        if (erase == Erase::Whole)
            werase(graphics.getBuffer());
        if (!sendFrame(channel, graphics.getBuffer()))
            leaveChild(104);
    } while (play.playFrame());
    fflush(out);
    leaveChild(0);
}

struct Player {
    pid_t pid;
    int channel;
    std::string ttyPath;
};

// The child must not hold the other game's pipe open: a game whose reader
// has gone would then wait on a full pipe for ever.
Player startPlayer(int seed, Erase erase, const std::string &ttyPath, int otherChannel) {
    int channel[2];
    if (pipe(channel) != 0)
        return {-1, -1, ttyPath};
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        if (otherChannel >= 0)
            close(otherChannel);
        playAndSend(seed, erase, channel[1], ttyPath);
    }
    close(channel[1]);
    return {pid, channel[0], ttyPath};
}

bool readFrame(int channel, FrameImage &image) {
    image.assign(2 * kCells, 0);
    char *at = reinterpret_cast<char *>(image.data());
    size_t left = image.size() * sizeof(chtype);
    while (left > 0) {
        const ssize_t got = read(channel, at, left);
        if (got <= 0)
            return false;
        at += got;
        left -= static_cast<size_t>(got);
    }
    return true;
}

std::string describe(chtype cell) {
    const char glyph = static_cast<char>(cell & A_CHARTEXT);
    return std::string("'") + glyph + "' pair " + std::to_string(PAIR_NUMBER(cell)) +
           ((cell & A_BOLD) != 0 ? " bold" : " not bold");
}

// The first cell in which the two frames differ, or an empty string.
std::string difference(const FrameImage &whole, const FrameImage &drawn, int frame) {
    for (size_t i = 0; i < whole.size(); i++) {
        if (whole[i] == drawn[i])
            continue;
        const int cell = static_cast<int>(i) % kCells;
        return std::string(static_cast<int>(i) < kCells ? "terminal" : "buffer") + " at frame " +
               std::to_string(frame) + " (0 is the title), cell " + std::to_string(cell % kColumns) + "," +
               std::to_string(cell / kColumns) + ": erased whole " + describe(whole[i]) + ", erased where drawn " +
               describe(drawn[i]);
    }
    return "";
}

// Waits for the child, whose pipe must be closed already so that it cannot
// block on it; true if it ended normally.
bool finished(const Player &player) {
    int status = -1;
    return player.pid > 0 && waitpid(player.pid, &status, 0) == player.pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

long long fileSize(const std::string &path) {
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

class ScriptedScreens : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Seeds, ScriptedScreens, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int> &info) { return "seed" + std::to_string(info.param); });

// Both games run at once, a frame apart at most, and are compared as they go.
TEST_P(ScriptedScreens, ErasingOnlyTheDrawnCellsLeavesEveryFrameAlikeForNoMoreBytes) {
    const int seed = GetParam();
    TempWorkDir dir;
    const Player whole = startPlayer(seed, Erase::Whole, dir.path() + "/whole.tty", -1);
    const Player drawn = startPlayer(seed, Erase::Drawn, dir.path() + "/drawn.tty", whole.channel);
    FrameImage wholeFrame;
    FrameImage drawnFrame;
    int frames = 0;
    std::string firstDifference;
    bool sameLength = true;
    // Once its pipe is closed unread, a game ends by SIGPIPE.
    for (; whole.pid > 0 && drawn.pid > 0; frames++) {
        const bool gotWhole = readFrame(whole.channel, wholeFrame);
        const bool gotDrawn = readFrame(drawn.channel, drawnFrame);
        sameLength = gotWhole == gotDrawn;
        if (!gotWhole || !gotDrawn)
            break;
        firstDifference = difference(wholeFrame, drawnFrame, frames);
        if (!firstDifference.empty())
            break;
    }
    close(whole.channel);
    close(drawn.channel);
    const bool wholeEnded = finished(whole);
    const bool drawnEnded = finished(drawn);
    ASSERT_TRUE(whole.pid > 0 && drawn.pid > 0) << "seed " << seed << ": a game could not be started";
    ASSERT_EQ(firstDifference, "") << "seed " << seed;
    ASSERT_TRUE(wholeEnded && drawnEnded) << "seed " << seed << ": a game did not run to its end";
    EXPECT_TRUE(sameLength) << "seed " << seed << ": one game ended after frame " << frames << ", the other later";
    EXPECT_GT(frames, ScriptedPlay::kFramesPerSecond * 10) << "seed " << seed;
    const long long wholeBytes = fileSize(whole.ttyPath);
    const long long drawnBytes = fileSize(drawn.ttyPath);
    EXPECT_GT(wholeBytes, 0) << "seed " << seed;
    EXPECT_LE(drawnBytes, wholeBytes) << "seed " << seed << ": terminal bytes";
    RecordProperty("frames", frames);
    RecordProperty("bytes_erased_whole", std::to_string(wholeBytes));
    RecordProperty("bytes_erased_where_drawn", std::to_string(drawnBytes));
}

} // namespace
