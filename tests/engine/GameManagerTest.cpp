// The game manager: start-up order and its records, a failing start, game
// over in the middle of a frame, the sleep that paces each frame, and the
// reset of every manager to its start-up state.
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Clock.h"
#include "Event.h"
#include "FileText.h"
#include "GameManager.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "LogRecords.h"
#include "Object.h"
#include "SignalBarrage.h"
#include "SignalWatcher.h"
#include "TestTerminal.h"
#include "WorldManager.h"

namespace {

using Records = std::vector<std::string>;

// Counts the parts of each frame it takes part in; ends the game from inside
// the world update of frame `endAt`.
class FrameProbe : public Object {
public:
    explicit FrameProbe(int initEndAt) : endAt(initEndAt) {
        registerInterest(OUT_EVENT);
        registerInterest(STEP_EVENT);
    }
    int eventHandler(Event *event) override {
        if (event->getType() == OUT_EVENT && ++updates == endAt)
            GameManager::getInstance().setGameOver();
        if (event->getType() == STEP_EVENT)
            steps++;
        return 1;
    }
    void draw() override { draws++; }

    int endAt;
    int updates = 0;
    int steps = 0;
    int draws = 0;
};

} // namespace

// ncurses keeps the screen it began to build for a terminal it could not open;
// a sanitizer build's leak checker is told to expect that one block.
extern "C" const char *__lsan_default_suppressions() { return "leak:new_prescr\n"; }

TEST(GameManager, StartUpStartsTheManagersInOrderAndShutDownClosesTheLogFirst) {
    TempWorkDir dir;
    TestTerminal term(80, 24);
    GameManager &game = GameManager::getInstance();
    EXPECT_EQ(0, game.getGameStep());
    ASSERT_EQ(0, game.startUp());
    EXPECT_EQ(30, game.getGameStep());
    EXPECT_EQ(24, GraphicsManager::getInstance().getVertical());
    game.setGameStep(15);
    EXPECT_EQ(15, game.getGameStep());

    game.shutDown();
    EXPECT_TRUE(game.getGameOver());
    EXPECT_EQ((Records{"LogManger started successfully.", "Starting GraphicsManager sucessufully, status=0, ",
                       "Starting InputManager sucessufully, status=0, ",
                       "Starting WorldManager sucessufully, status=0, ", "Shutting down everyting",
                       "LogManger ended."}),
              logMessages(dir.readLog()));
}

// A start refused for its terminal leaves the last run's two files as they
// were, and makes none where there were none.
TEST(GameManager, FailingGraphicsEndsStartUpWithItsStatusAndLeavesTheLastLogAlone) {
    for (bool earlier : {true, false}) {
        TempWorkDir dir;
        const std::string log = "Message: the last runLOG_TIME:01:02:03\r\n";
        const std::string older = "Message: the last run's older halfLOG_TIME:01:00:00\r\n";
        if (earlier) {
            writeFile("quillmere.log", log);
            writeFile("quillmere.log.1", older);
        }
        TestTerminal term(80, 24, "no-such-terminal-quillmere");
        GameManager &game = GameManager::getInstance();
        EXPECT_EQ(-1, game.startUp());
        EXPECT_EQ(0, game.getGameStep());

        // Start-up did not complete, so shutting down does nothing.
        game.shutDown();
        EXPECT_FALSE(game.getGameOver());
        LogManager::getInstance().writeLog("Error starting game manager!\n");
        LogManager::getInstance().shutDown();
        EXPECT_EQ(earlier ? log : "", readFile("quillmere.log"));
        EXPECT_EQ(earlier ? older : "", readFile("quillmere.log.1"));
        EXPECT_EQ(earlier, access("quillmere.log", F_OK) == 0);
        GameManager::getInstance().resetAll();
    }
}

// The screen is never taken over for a start that cannot be: the terminal
// stays as the shell left it, to read the reason on.
TEST(GameManager, PlantedLogStopsTheStartBeforeTheScreenOpens) {
    TempWorkDir dir;
    TestTerminal term(80, 24);
    ASSERT_EQ(0, mkdir((dir.path() + "/quillmere.log").c_str(), 0755));
    GameManager &game = GameManager::getInstance();
    EXPECT_EQ(-1, game.startUp());
    EXPECT_EQ(nullptr, GraphicsManager::getInstance().getBuffer());
    EXPECT_EQ(nullptr, stdscr);
    EXPECT_EQ(0, game.getGameStep());
    EXPECT_FALSE(LogManager::getInstance().getRefusal().empty());
}

TEST(GameManager, GameOverInMidFrameLetsTheFrameFinishAndStopsBeforeTheNextUpdate) {
    TempWorkDir dir;
    TestTerminal term(80, 24);
    GameManager &game = GameManager::getInstance();
    ASSERT_EQ(0, game.startUp());
    FrameProbe probe(3);
    game.run(getFrameTime());

    EXPECT_EQ(3, probe.updates);
    EXPECT_EQ(3, probe.draws);
    EXPECT_EQ(3, probe.steps);
    const Records records = logMessages(dir.readLog());
    ASSERT_FALSE(records.empty());
    EXPECT_EQ("LogManger ended.", records.back());
    EXPECT_EQ(1, countMessage(records, "started up all!!"));
    EXPECT_EQ(3, countMessage(records, "update member 1"));
}

namespace {

std::vector<int64_t> sleepsAskedFor;
void noteSleep(int64_t usec) { sleepsAskedFor.push_back(usec); }

// Raises an ending signal from its step handler in frame `raiseAt`.
class SignalInStep : public Object {
public:
    explicit SignalInStep(int initRaiseAt) : raiseAt(initRaiseAt) { registerInterest(STEP_EVENT); }
    int eventHandler(Event *event) override {
        if (event->getType() == STEP_EVENT && ++steps == raiseAt)
            raise(SIGTERM);
        return 1;
    }
    int raiseAt;
    int steps = 0;
};

} // namespace

// The frames before the end are paced; the one in which the game ends, by
// game over or by a signal, still runs to its end but is not slept after.
TEST(GameManager, TheFrameThatEndsTheGameIsNotSleptAfter) {
    for (bool bySignal : {false, true}) {
        TempWorkDir dir;
        TestTerminal term(80, 24);
        GameManager &game = GameManager::getInstance();
        signal(SIGTERM, SIG_DFL);
        ASSERT_EQ(0, game.startUp());
        sleepsAskedFor.clear();
        game.setFrameSleep(noteSleep);
        {
            FrameProbe probe(bySignal ? 1000 : 3);
            SignalInStep raiser(bySignal ? 3 : 1000);
            game.run(getFrameTime());
            EXPECT_EQ(3, probe.steps) << (bySignal ? "by a signal" : "by game over");
        }
        EXPECT_EQ(2u, sleepsAskedFor.size()) << (bySignal ? "by a signal" : "by game over");
        EXPECT_EQ("LogManger ended.", logMessages(dir.readLog()).back());
        game.resetAll();
    }
}

// A window being resized sends a signal with every step of the drag; the
// speed of play must not rise with them. Each frame lasts at least its
// budget, so the whole run at least the sum (less the drift the real-time
// clock that measures the work may show against the monotonic one); the
// last frame, which ends the game, is not slept after.
TEST(GameManager, SignalsDuringTheSleepDoNotShortenTheFrames) {
    TempWorkDir dir;
    TestTerminal term(80, 24);
    GameManager &game = GameManager::getInstance();
    ASSERT_EQ(0, game.startUp());
    const int frames = 10;
    const int frameTime = 10;
    FrameProbe probe(frames);
    timespec start, end;
    {
        SignalBarrage barrage;
        clock_gettime(CLOCK_MONOTONIC, &start);
        game.run(frameTime);
        clock_gettime(CLOCK_MONOTONIC, &end);
        EXPECT_GT(SignalBarrage::caught(), 0);
    }
    ASSERT_EQ(frames, probe.updates);
    EXPECT_GE(tsToUsec(end) - tsToUsec(start), (frames - 1) * frameTime * 1000 * 99 / 100);
}

TEST(GameManager, FrameSleepIsWhatIsLeftOfTheBudgetAndNeverMoreThanOneFrame) {
    struct Case {
        int64_t spent;
        int64_t sleep;
    };
    const Case cases[] = {
        {0, 33000},     {5000, 28000}, {32999, 1},          {33000, 0},
        {40000, 0},     {-1, 33000},   {-5000000, 33000},
    };
    ASSERT_EQ(33, getFrameTime());
    for (const Case &c : cases)
        EXPECT_EQ(c.sleep, frameSleepUsec(getFrameTime(), c.spent)) << "spent " << c.spent;
    EXPECT_EQ(1000, frameSleepUsec(1, 0));
}

namespace {

// Leaves another of its kind behind when deleted, `left` times over, as the
// player leaves its game-over screen.
class Heir : public Object {
public:
    explicit Heir(int initLeft) : left(initLeft) {
        registerInterest(STEP_EVENT);
        registerInterest(KEYBOARD_EVENT);
        registerInterest(OUT_EVENT);
    }
    ~Heir() override {
        deleted++;
        if (left > 0)
            new Heir(left - 1);
    }
    static int deleted;

private:
    int left;
};
int Heir::deleted = 0;

} // namespace

TEST(GameManager, ResetAllPutsEveryManagerBackAsAtStartUp) {
    TempWorkDir dir;
    TestTerminal term(80, 24);
    GameManager &game = GameManager::getInstance();
    ASSERT_EQ(game.startUp(), 0);
    Heir::deleted = 0;
    new Heir(2);
    WorldManager::getInstance().markForDelete(new Heir(0));
    raise(SIGTERM);
    game.setGameStep(15);
    ASSERT_EQ(SignalWatcher::endingSignal(), SIGTERM);

    game.resetAll();
    EXPECT_EQ(Heir::deleted, 4) << "every object deleted, those left behind by a deletion too";
    EXPECT_EQ(WorldManager::getInstance().getObjectCount(), 0);
    EXPECT_EQ(WorldManager::getInstance().getMarkedCount(), 0);
    const Manager *managers[] = {&game, &WorldManager::getInstance(), &InputManager::getInstance(),
                                 &GraphicsManager::getInstance(), &LogManager::getInstance()};
    for (const Manager *manager : managers)
        EXPECT_EQ(manager->getEventCount(), 0);
    EXPECT_FALSE(game.getGameOver());
    EXPECT_EQ(game.getGameStep(), 0);
    EXPECT_EQ(SignalWatcher::endingSignal(), 0);
    EXPECT_EQ(GraphicsManager::getInstance().getBuffer(), nullptr) << "the window is freed";
    EXPECT_EQ(stdscr, nullptr) << "and the screen";
    EXPECT_EQ(GraphicsManager::getInstance().getHorizontal(), 0);
    EXPECT_FALSE(LogManager::getInstance().isOpen());

    // And the engine starts again in the same process, on a new screen.
    TestTerminal again(60, 20);
    ASSERT_EQ(game.startUp(), 0);
    EXPECT_EQ(GraphicsManager::getInstance().getHorizontal(), 60);
    EXPECT_EQ(game.getGameStep(), 30);
    EXPECT_TRUE(LogManager::getInstance().isOpen());
}
