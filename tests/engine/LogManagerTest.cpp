// The log file: exact bytes of a record, truncation at start, silence while
// closed, a single closing record, and refusal of a planted symbolic link.
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "LogManager.h"
#include "LogRecords.h"
#include "TestTerminal.h"

namespace {

void writeFile(const std::string &name, const std::string &text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}

std::string readFile(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string &name) { return access(name.c_str(), F_OK) == 0; }

} // namespace

TEST(LogManager, RecordIsPrefixTextStampAndCrLfWithNothingBetween) {
    TempWorkDir dir;
    LogManager &log = LogManager::getInstance();
    log.startUp(true);
    EXPECT_EQ(0, log.writeLog("Manager Starts"));
    EXPECT_EQ(0, log.writeLog("event#%d, event_name is %s, obj#%d, ", 0, "__step__", 1));
    EXPECT_EQ(0, log.writeLog("Error starting game manager!\n"));

    EXPECT_EQ("Message: LogManger started successfully.LOG_TIME:hh:mm:ss\r\n"
              "Message: Manager StartsLOG_TIME:hh:mm:ss\r\n"
              "Message: event#0, event_name is __step__, obj#1, LOG_TIME:hh:mm:ss\r\n"
              "Message: Error starting game manager!\nLOG_TIME:hh:mm:ss\r\n",
              maskTimeStamps(dir.readLog()));
}

TEST(LogManager, TimeStampIsTheLocalClockZeroPadded) {
    LogManager &log = LogManager::getInstance();
    // Bracket the call so that a second boundary in between cannot fail the test.
    char before[32], after[32];
    time_t now = time(nullptr);
    strftime(before, sizeof before, "LOG_TIME:%H:%M:%S", localtime(&now));
    const std::string stamp = log.getTimeString();
    now = time(nullptr);
    strftime(after, sizeof after, "LOG_TIME:%H:%M:%S", localtime(&now));
    EXPECT_TRUE(stamp == before || stamp == after) << stamp << " vs " << before << "/" << after;
}

TEST(LogManager, StartTruncatesTheLogOfAnEarlierRun) {
    TempWorkDir dir;
    // Longer than the new run's log, so that overwriting without truncating shows.
    std::string earlier;
    for (int i = 0; i < 50; i++)
        earlier += "Message: from the last runLOG_TIME:01:02:03\r\n";
    writeFile("quillmere.log", earlier);
    LogManager::getInstance().startUp(true);
    const std::vector<std::string> messages = logMessages(dir.readLog());
    ASSERT_EQ(1u, messages.size()) << dir.readLog();
    EXPECT_EQ("LogManger started successfully.", messages[0]);
}

TEST(LogManager, NothingIsWrittenWhileClosed) {
    TempWorkDir dir;
    LogManager &log = LogManager::getInstance();
    EXPECT_EQ(0, log.writeLog("before start"));
    EXPECT_FALSE(exists("quillmere.log"));

    log.startUp(true);
    log.shutDown();
    const std::string closed = dir.readLog();
    EXPECT_EQ(0, log.writeLog("after shut-down"));
    EXPECT_EQ(closed, dir.readLog());
}

TEST(LogManager, SecondShutDownWritesNoSecondClosingRecord) {
    TempWorkDir dir;
    LogManager &log = LogManager::getInstance();
    log.startUp(false);
    log.writeLog("work");
    log.shutDown();
    log.shutDown();
    const std::vector<std::string> messages = logMessages(dir.readLog());
    EXPECT_EQ(1, countMessage(messages, "LogManger ended."));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ("LogManger ended.", messages.back());
}

TEST(LogManager, WithoutFlushRecordsWaitInTheStreamUntilClose) {
    TempWorkDir dir;
    LogManager &log = LogManager::getInstance();
    log.startUp(false);
    log.writeLog("buffered");
    EXPECT_EQ(0, countMessage(logMessages(dir.readLog()), "buffered"));
    log.shutDown();
    EXPECT_EQ(1, countMessage(logMessages(dir.readLog()), "buffered"));
}

// Without a flush the log reaches the disk only by whole buffers while open,
// and holds every record in order once closed, also the ones too long or too
// unusual to be built in place.
TEST(LogManager, WithoutFlushTheFileGrowsByWholeBuffersAndEndsComplete) {
    TempWorkDir dir;
    LogManager &log = LogManager::getInstance();
    log.startUp(false);
    const std::string longText(600, 'x');
    std::vector<std::string> expected = {"LogManger started successfully."};
    for (int i = 0; i < 5000; i++) {
        if (i % 400 == 7) {
            log.writeLog("long %s", longText.c_str());
            expected.push_back("long " + longText);
        } else if (i % 400 == 9) {
            log.writeLog("hex %x", 255u);
            expected.push_back("hex ff");
        } else {
            const char *text = i % 3 == 0 ? "a longer text to vary the record's length" : "b";
            log.writeLog("record %d of %s", i * 37, text);
            expected.push_back("record " + std::to_string(i * 37) + " of " + text);
        }
    }
    const size_t onDisk = dir.readLog().size();
    EXPECT_GT(onDisk, 0u);
    EXPECT_EQ(0u, onDisk % 65536) << onDisk;
    log.shutDown();
    expected.push_back("LogManger ended.");
    EXPECT_EQ(expected, logMessages(dir.readLog()));
}

TEST(LogManager, SymbolicLinkNamedLikeTheLogIsRefused) {
    struct Case {
        const char *name;
        bool targetExists;
    };
    const Case cases[] = {{"link to an existing file", true}, {"dangling link", false}};
    for (const Case &c : cases) {
        TempWorkDir dir;
        const std::string target = dir.path() + "/precious.txt";
        if (c.targetExists)
            writeFile(target, "keep me\n");
        ASSERT_EQ(0, symlink(target.c_str(), "quillmere.log")) << c.name;

        LogManager &log = LogManager::getInstance();
        log.startUp(true);
        EXPECT_FALSE(log.isOpen()) << c.name;
        EXPECT_EQ(0, log.writeLog("must not land anywhere")) << c.name;
        log.shutDown();
        if (c.targetExists)
            EXPECT_EQ("keep me\n", readFile(target)) << c.name;
        else
            EXPECT_FALSE(exists(target)) << c.name;
    }
}
