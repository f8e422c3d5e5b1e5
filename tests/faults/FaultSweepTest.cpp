// Every call that a start-up, a shut-down, a best-score save and check, a
// log rotation and a log stopped at its bound make is failed once, in turn,
// and then from there on; each time the promises must hold: no crash or
// hang, no torn or lost file, the terminal given back, and a message where
// the failure is not silent.
#include <gtest/gtest.h>

#include <functional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "FaultRun.h"

namespace {

const std::string kGame = QUILLMERE_GAME;
const std::string kDriver = QUILLMERE_FAULT_DRIVER;
const char kBestScore[] = "state/quillmere/best-score";

// Every call a clean run made, failed once and, separately, from there on.
std::vector<FaultPlan> sweepOf(const FaultOutcome &clean) {
    std::vector<FaultPlan> plans;
    for (const auto &counted : clean.calls)
        for (long n = 1; n <= counted.second; n++)
            for (bool persistent : {false, true})
                plans.push_back(FaultPlan{counted.first, n, persistent});
    return plans;
}

// A sweep means something only if the calls fall the same way every run.
FaultOutcome countedTwice(const FaultRunner &runner, const std::vector<std::string> &argv,
                          const std::string &typed, const std::function<void()> &setUp) {
    setUp();
    const FaultOutcome clean = runner.run(argv, FaultPlan{}, typed);
    setUp();
    const FaultOutcome again = runner.run(argv, FaultPlan{}, typed);
    EXPECT_EQ(clean.calls, again.calls) << "the calls differ between two clean runs";
    EXPECT_FALSE(clean.calls.empty()) << "the seam counted nothing: is it preloaded?";
    return clean;
}

std::string labelOf(const FaultPlan &plan, const FaultOutcome &outcome) {
    return "with " + plan.text() + " (" + outcome.ending() + ", stderr '" + outcome.errors + "')";
}

void expectEndedByItself(const FaultPlan &plan, const FaultOutcome &outcome) {
    EXPECT_TRUE(outcome.exited) << labelOf(plan, outcome);
    EXPECT_EQ(outcome.injected.count(plan.call), 1u) << "the failure was never reached " << labelOf(plan, outcome);
}

// Each mode the screen turned on is off again after its last turning on.
// A terminal whose own writes fail is gone: nothing can be sent back to it.
void expectScreenGivenBack(const FaultPlan &plan, const FaultOutcome &outcome) {
    EXPECT_TRUE(outcome.modesRestored()) << "terminal modes not restored " << labelOf(plan, outcome);
    if (outcome.injected.count("write_tty") != 0)
        return;
    struct Mode {
        const char *name;
        const char *on;
        const char *off;
    };
    static const Mode kModes[] = {
        {"alternate screen", "\033[?1049h", "\033[?1049l"},
        {"hidden cursor", "\033[?25l", "\033[?25h"},
        {"keypad transmit", "\033[?1h\033=", "\033[?1l\033>"},
    };
    for (const Mode &mode : kModes) {
        const size_t on = outcome.terminal.rfind(mode.on);
        if (on != std::string::npos) {
            EXPECT_NE(outcome.terminal.find(mode.off, on), std::string::npos)
                << mode.name << " left on " << labelOf(plan, outcome);
        }
    }
}

void expectLogWhole(const FaultRunner &runner, const char *name, const FaultPlan &plan,
                    const FaultOutcome &outcome) {
    const std::string log = runner.read(name);
    std::string why;
    if (log != "<absent>") {
        EXPECT_TRUE(wholeRecords(log, why)) << name << " " << why << " " << labelOf(plan, outcome);
    }
}

// Only a log that could not be opened (or locked) may stay silent, and then
// it holds nothing: what was buffered before a later failure is lost with it.
// A descriptor that cannot be checked or made to block counts as unopened.
bool silentlyUnopened(const std::string &log, const FaultPlan &plan) {
    static const char *const kOpening[] = {"open", "openat", "fstat", "fcntl", "fdopen", "flock"};
    if (log != "<absent>" && !log.empty())
        return false;
    for (const char *call : kOpening)
        if (plan.call == call)
            return true;
    return false;
}

// A run that ends normally closes its log with this record; one whose log
// stopped before it says so.
void expectCutShortSaid(const std::string &log, const FaultPlan &plan, const FaultOutcome &outcome) {
    static const std::string kLast = "Message: LogManger ended.LOG_TIME:";
    const size_t last = log.rfind("Message: ");
    if (outcome.status != 0 || silentlyUnopened(log, plan) ||
        (last != std::string::npos && log.compare(last, kLast.size(), kLast) == 0))
        return;
    EXPECT_FALSE(outcome.errors.empty()) << "the log stopped early without a word " << labelOf(plan, outcome);
}

struct GameRun {
    const char *what;
    const char *typed;
    // The best-score file before the run, nullptr for none.
    const char *planted;
    // What a save writes into it; "" when none is made.
    const char *saved;
};

// The title shows the best kept, and a run that saves nothing must leave it
// as it was.
const GameRun kGameRuns[] = {
    {"quit on the title", "q", nullptr, ""},
    {"quit on the title, a best kept", "q", "5\n", ""},
    {"a game begun and quit", "pq", nullptr, "0\n"},
};

} // namespace

TEST(FaultSweep, GameStartsAndEndsCleanWhicheverCallFails) {
    FaultRunner runner;
    for (const GameRun &game : kGameRuns) {
        SCOPED_TRACE(game.what);
        const std::string program = runner.installed(kGame);
        const std::string before = game.planted != nullptr ? game.planted : "<absent>";
        const auto setUp = [&] {
            runner.clear();
            if (game.planted != nullptr)
                runner.plant(kBestScore, game.planted);
        };
        const FaultOutcome clean = countedTwice(runner, {program}, game.typed, setUp);
        ASSERT_EQ(clean.status, 0) << clean.ending() << ", stderr '" << clean.errors << "'";
        if (game.saved[0] != '\0') {
            ASSERT_EQ(runner.read(kBestScore), game.saved) << "the clean run saved no score";
        }
        for (const FaultPlan &plan : sweepOf(clean)) {
            setUp();
            const FaultOutcome outcome = runner.run({program}, plan, game.typed);
            expectEndedByItself(plan, outcome);
            EXPECT_TRUE(outcome.status == 0 || outcome.status == 1) << labelOf(plan, outcome);
            if (outcome.status == 1) {
                EXPECT_FALSE(outcome.errors.empty()) << "a failed start without a word " << labelOf(plan, outcome);
            }
            expectScreenGivenBack(plan, outcome);
            expectLogWhole(runner, "quillmere.log", plan, outcome);
            expectCutShortSaid(runner.read("quillmere.log"), plan, outcome);
            const std::string best = runner.read(kBestScore);
            if (game.saved[0] == '\0') {
                EXPECT_EQ(best, before) << labelOf(plan, outcome);
                continue;
            }
            EXPECT_TRUE(best == "<absent>" || best == game.saved) << "best score '" << best << "' "
                                                                  << labelOf(plan, outcome);
            if (best == "<absent>" && outcome.status == 0) {
                EXPECT_FALSE(outcome.errors.empty()) << "a score not saved without a word " << labelOf(plan, outcome);
            }
        }
    }
}

namespace {

struct Save {
    const char *what;
    // The file before the save, nullptr for none.
    const char *old;
    int score;
};

const Save kSaves[] = {
    {"a first best, its directories made", nullptr, 42},
    {"a best raised", "7\n", 42},
    {"a best not beaten", "100\n", 42},
};

} // namespace

TEST(FaultSweep, BestScoreHoldsTheOldOrTheNewWhicheverCallFails) {
    FaultRunner runner;
    for (const Save &save : kSaves) {
        SCOPED_TRACE(save.what);
        const std::string old = save.old != nullptr ? save.old : "<absent>";
        const std::string raised = std::to_string(save.score) + "\n";
        const std::string path = runner.workDir() + "/" + kBestScore;
        const std::vector<std::string> argv = {runner.installed(kDriver), "save", path, std::to_string(save.score)};
        const auto setUp = [&] {
            runner.clear();
            if (save.old != nullptr)
                runner.plant(kBestScore, save.old);
        };
        const FaultOutcome clean = countedTwice(runner, argv, "", setUp);
        ASSERT_EQ(clean.status, 0) << clean.ending() << ", stderr '" << clean.errors << "'";
        for (const FaultPlan &plan : sweepOf(clean)) {
            setUp();
            const FaultOutcome outcome = runner.run(argv, plan);
            expectEndedByItself(plan, outcome);
            EXPECT_EQ(outcome.status, 0) << labelOf(plan, outcome);
            const size_t said = outcome.terminal.find("result ");
            int result = 0;
            int best = 0;
            ASSERT_TRUE(said != std::string::npos &&
                        sscanf(outcome.terminal.c_str() + said, "result %d best %d", &result, &best) == 2)
                << "no result " << labelOf(plan, outcome);
            const std::string kept = runner.read(kBestScore);
            // A best that cannot be read is never taken for none and lowered.
            if (save.old != nullptr && atoi(save.old) >= save.score) {
                EXPECT_EQ(kept, old) << "the best lowered " << labelOf(plan, outcome);
            }
            // What the player is told is what the file holds.
            if (result == 1) {
                EXPECT_EQ(best, save.score) << labelOf(plan, outcome);
                EXPECT_EQ(kept, raised) << "a new best promised, not kept " << labelOf(plan, outcome);
            } else {
                EXPECT_EQ(kept, old) << labelOf(plan, outcome);
                if (result == -1) {
                    EXPECT_FALSE(outcome.errors.empty()) << "not saved, and no reason " << labelOf(plan, outcome);
                }
            }
        }
    }
}

namespace {

struct Check {
    const char *what;
    // The file before the check, nullptr for none (and no state directory).
    const char *kept;
};

const Check kChecks[] = {
    {"nothing kept yet, no state directory", nullptr},
    {"a best kept", "5\n"},
};

} // namespace

// Asked at the start of a game whether a best can be kept, and at its end
// whether a new best can be promised: a failing call may make it refuse,
// with its reason, but it makes and changes nothing.
TEST(FaultSweep, BestScoreCheckChangesNothingAndSaysWhyItRefusesWhicheverCallFails) {
    FaultRunner runner;
    for (const Check &check : kChecks) {
        for (const bool atTheEnd : {false, true}) {
            SCOPED_TRACE(std::string(check.what) + (atTheEnd ? ", at the end" : ", at the start"));
            const std::string kept = check.kept != nullptr ? check.kept : "<absent>";
            const std::string path = runner.workDir() + "/" + kBestScore;
            std::vector<std::string> argv = {runner.installed(kDriver), "check", path};
            if (atTheEnd)
                argv.push_back("42");
            const auto setUp = [&] {
                runner.clear();
                if (check.kept != nullptr)
                    runner.plant(kBestScore, check.kept);
            };
            const FaultOutcome clean = countedTwice(runner, argv, "", setUp);
            ASSERT_NE(clean.terminal.find("check 0"), std::string::npos) << clean.terminal << clean.errors;
            for (const FaultPlan &plan : sweepOf(clean)) {
                setUp();
                const FaultOutcome outcome = runner.run(argv, plan);
                expectEndedByItself(plan, outcome);
                EXPECT_EQ(outcome.status, 0) << labelOf(plan, outcome);
                const bool refused = outcome.terminal.find("check -1") != std::string::npos;
                EXPECT_TRUE(refused || outcome.terminal.find("check 0") != std::string::npos)
                    << "no answer " << labelOf(plan, outcome);
                if (refused) {
                    EXPECT_FALSE(outcome.errors.empty()) << "refused without a reason " << labelOf(plan, outcome);
                }
                EXPECT_EQ(runner.read(kBestScore), kept) << labelOf(plan, outcome);
                if (check.kept == nullptr) {
                    EXPECT_EQ(runner.read("state"), "<absent>")
                        << "the check made a directory " << labelOf(plan, outcome);
                }
            }
        }
    }
}

// What the game's end promises, the save right after it keeps, whenever the
// failing call (and, for a lasting failure, every one after it) came while
// the check could still see it: a check that met the failure and promised
// anyway foresaw nothing. A failure that begins in the save is past any check.
TEST(FaultSweep, ANewBestPromisedIsSavedWheneverTheCheckMetTheFailure) {
    FaultRunner runner;
    for (const Check &check : kChecks) {
        SCOPED_TRACE(check.what);
        const std::string path = runner.workDir() + "/" + kBestScore;
        const auto setUp = [&] {
            runner.clear();
            if (check.kept != nullptr)
                runner.plant(kBestScore, check.kept);
        };
        const std::vector<std::string> asked = {runner.installed(kDriver), "check", path, "42"};
        const std::vector<std::string> argv = {runner.installed(kDriver), "promise", path, "42"};
        const FaultOutcome checked = countedTwice(runner, asked, "", setUp);
        const FaultOutcome clean = countedTwice(runner, argv, "", setUp);
        ASSERT_NE(clean.terminal.find("check 0 result 1"), std::string::npos) << clean.terminal << clean.errors;
        for (const FaultPlan &plan : sweepOf(clean)) {
            const auto seen = checked.calls.find(plan.call);
            if (seen == checked.calls.end() || plan.nth > seen->second)
                continue;
            setUp();
            const FaultOutcome outcome = runner.run(argv, plan);
            expectEndedByItself(plan, outcome);
            EXPECT_EQ(outcome.terminal.find("check 0 result -1"), std::string::npos)
                << "a new best promised, then not saved " << labelOf(plan, outcome);
        }
    }
}

namespace {

const int kRecords = 20;

// The numbers of the driver's records, in the order the two halves hold them.
std::vector<int> recordNumbers(const std::string &text) {
    std::vector<int> numbers;
    int number = 0;
    for (size_t at = text.find("record "); at != std::string::npos; at = text.find("record ", at + 1))
        if (sscanf(text.c_str() + at, "record %d of", &number) == 1)
            numbers.push_back(number);
    return numbers;
}

struct LogRun {
    const char *what;
    int records;
    // A directory planted under the older half's name, for every rename
    // of a rotation to fail: the log then stops at its bound.
    bool blocked;
};

const LogRun kLogRuns[] = {
    {"rotated once, near the middle", kRecords, false},
    {"stopped at its bound, a directory where the older half goes", 2 * kRecords, true},
};

} // namespace

// The older half, then the current file: every record up to where the log
// stopped, in order, and a word on stderr where it stopped early.
TEST(FaultSweep, LogKeepsEveryRecordOrSaysWhereItStoppedWhicheverCallFails) {
    FaultRunner runner;
    for (const LogRun &log : kLogRuns) {
        SCOPED_TRACE(log.what);
        const std::vector<std::string> argv = {runner.installed(kDriver), "log", std::to_string(log.records), "600"};
        const auto setUp = [&] {
            runner.clear();
            if (log.blocked)
                runner.plantDirectory("quillmere.log.1");
        };
        const FaultOutcome clean = countedTwice(runner, argv, "", setUp);
        ASSERT_EQ(clean.status, 0) << clean.ending() << ", stderr '" << clean.errors << "'";
        if (log.blocked) {
            ASSERT_NE(clean.errors.find("not rotated at its bound"), std::string::npos) << clean.errors;
        } else {
            ASSERT_NE(runner.read("quillmere.log.1"), "<absent>") << "the clean run did not rotate";
        }
        for (const FaultPlan &plan : sweepOf(clean)) {
            setUp();
            const FaultOutcome outcome = runner.run(argv, plan);
            expectEndedByItself(plan, outcome);
            EXPECT_EQ(outcome.status, 0) << labelOf(plan, outcome);
            // Where the directory stands, no older half is written.
            std::vector<const char *> halves = {"quillmere.log"};
            if (!log.blocked)
                halves.insert(halves.begin(), "quillmere.log.1");
            std::string kept;
            for (const char *name : halves) {
                const std::string text = runner.read(name);
                if (text == "<absent>")
                    continue;
                expectLogWhole(runner, name, plan, outcome);
                kept += text;
            }
            const std::vector<int> numbers = recordNumbers(kept);
            for (size_t i = 0; i < numbers.size(); i++) {
                ASSERT_EQ(numbers[i], static_cast<int>(i) + 1)
                    << "records lost or out of order " << labelOf(plan, outcome);
            }
            if (numbers.size() < static_cast<size_t>(log.records) && !silentlyUnopened(kept, plan)) {
                EXPECT_FALSE(outcome.errors.empty()) << numbers.size() << " records kept without a word "
                                                     << labelOf(plan, outcome);
            }
        }
    }
}

// A file planted under the log's name is refused after a look at it; where
// that look fails, the file is not written through all the same.
TEST(FaultSweep, APlantedLogIsNotWrittenThroughWhenItCannotBeLookedAt) {
    FaultRunner runner;
    const std::vector<std::string> argv = {runner.installed(kDriver), "log", "3", "100000"};
    for (bool persistent : {false, true}) {
        runner.clear();
        runner.plant("victim", "kept as it is\n");
        ASSERT_EQ(0, link((runner.workDir() + "/victim").c_str(), (runner.workDir() + "/quillmere.log").c_str()));
        const FaultPlan plan{"fstat", 1, persistent};
        const FaultOutcome outcome = runner.run(argv, plan);
        expectEndedByItself(plan, outcome);
        EXPECT_EQ(runner.read("victim"), "kept as it is\n") << labelOf(plan, outcome);
    }
}
