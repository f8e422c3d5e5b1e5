// The log's bound: at the limit the file moves to "quillmere.log.1" between
// two records, start-up clears an older run's half without following links,
// and a rotation that fails loses no record.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FileText.h"
#include "LogManager.h"
#include "LogRecords.h"
#include "TestTerminal.h"

namespace {

using Records = std::vector<std::string>;

bool exists(const std::string &name) {
    struct stat info;
    return lstat(name.c_str(), &info) == 0;
}

long long sizeOf(const std::string &name) {
    struct stat info;
    return stat(name.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

class LogRotationTest : public ::testing::Test {
protected:
    void TearDown() override {
        LogManager::getInstance().shutDown();
        LogManager::getInstance().setRotateAt(LogManager::ROTATE_AT_BYTES);
    }

    // Records "record 0" to "record n-1"; every fifth goes through the
    // formatter's slower path, whose length is counted another way.
    static Records writeRecords(int n) {
        Records written;
        for (int i = 0; i < n; i++) {
            if (i % 5 == 0)
                LogManager::getInstance().writeLog("record %5d", i);
            else
                LogManager::getInstance().writeLog("record %d", i);
            written.push_back(recordText(i));
        }
        return written;
    }

    static std::string recordText(int i) {
        const std::string digits = std::to_string(i);
        return "record " + (i % 5 == 0 ? std::string(5 - digits.size(), ' ') : "") + digits;
    }

    // The whole run's messages around records 0 to n-1.
    static Records wholeRun(int n) {
        Records run = {"LogManger started successfully."};
        for (int i = 0; i < n; i++)
            run.push_back(recordText(i));
        run.push_back("LogManger ended.");
        return run;
    }

    TempWorkDir dir;
};

// The longest record writeRecords makes, in bytes.
const long long kLongestRecord = 9 + 12 + 17 + 2;

} // namespace

TEST_F(LogRotationTest, OneRotationLosesAndSplitsNoRecord) {
    LogManager &log = LogManager::getInstance();
    log.setRotateAt(2000);
    log.startUp(false);
    const Records written = writeRecords(80);
    log.shutDown();

    Records expected = {"LogManger started successfully."};
    expected.insert(expected.end(), written.begin(), written.end());
    expected.push_back("LogManger ended.");
    Records both = logMessages(readFile("quillmere.log.1"));
    const Records current = logMessages(readFile("quillmere.log"));
    ASSERT_FALSE(current.empty());
    both.insert(both.end(), current.begin(), current.end());
    EXPECT_EQ(expected, both);
    EXPECT_GE(sizeOf("quillmere.log.1"), 2000);
    EXPECT_LT(sizeOf("quillmere.log.1"), 2000 + kLongestRecord);
}

TEST_F(LogRotationTest, ManyRotationsKeepTheLatestRecordsInBothFiles) {
    LogManager &log = LogManager::getInstance();
    log.setRotateAt(500);
    log.startUp(false);
    const Records written = writeRecords(1000);
    log.shutDown();

    const Records older = logMessages(readFile("quillmere.log.1"));
    const Records current = logMessages(readFile("quillmere.log"));
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(current.empty());
    EXPECT_EQ("LogManger ended.", current.back());
    // Together they are the run's tail, in order and whole.
    Records both = older;
    both.insert(both.end(), current.begin(), current.end() - 1);
    const Records tail(written.end() - static_cast<long>(both.size()), written.end());
    EXPECT_EQ(tail, both);
    for (const char *name : {"quillmere.log", "quillmere.log.1"})
        EXPECT_LT(sizeOf(name), 500 + kLongestRecord) << name;
    EXPECT_GE(sizeOf("quillmere.log.1"), 500);
}

TEST_F(LogRotationTest, StartUpRemovesAnOlderHalfAndNeverWritesThroughALink) {
    writeFile("precious", "not the log's\n");
    // An older run's half, plain or planted as a link: either is removed, and
    // the file a link names is left as it was, at start-up and at rotation.
    for (bool link : {false, true}) {
        unlink("quillmere.log.1");
        if (link)
            ASSERT_EQ(0, symlink("precious", "quillmere.log.1"));
        else
            writeFile("quillmere.log.1", "Message: from an earlier runLOG_TIME:00:00:00\r\n");
        LogManager &log = LogManager::getInstance();
        log.startUp(false);
        EXPECT_FALSE(exists("quillmere.log.1")) << (link ? "link" : "file");
        ASSERT_EQ(0, symlink("precious", "quillmere.log.1"));
        log.setRotateAt(100);
        writeRecords(10);
        log.shutDown();
        log.setRotateAt(LogManager::ROTATE_AT_BYTES);
        struct stat info;
        ASSERT_EQ(0, lstat("quillmere.log.1", &info));
        EXPECT_TRUE(S_ISREG(info.st_mode)) << "the rotated half replaced the link";
        EXPECT_EQ("not the log's\n", readFile("precious"));
    }
}

// A directory under the older half's name makes every rename fail: the log
// says so once and goes on in the same file, every record kept.
TEST_F(LogRotationTest, ARenameThatFailsKeepsEveryRecordInTheLiveLog) {
    LogManager &log = LogManager::getInstance();
    log.setRotateAt(300);
    log.startUp(false);
    ASSERT_EQ(0, mkdir("quillmere.log.1", 0755));
    writeRecords(60);
    log.shutDown();

    Records current = logMessages(readFile("quillmere.log"));
    const std::string note = "Log not rotated, cannot rename it: Is a directory";
    EXPECT_EQ(1, countMessage(current, note)) << readFile("quillmere.log");
    current.erase(std::remove(current.begin(), current.end(), note), current.end());
    EXPECT_EQ(wholeRun(60), current);
}

// The rename succeeds but no descriptor is left for a fresh file: the rest
// of the run follows its start in quillmere.log.1 rather than being dropped.
TEST_F(LogRotationTest, AFreshFileThatCannotBeOpenedKeepsTheRunInTheOlderHalf) {
    const int status = runInChild([] {
        LogManager &log = LogManager::getInstance();
        log.setRotateAt(300);
        log.startUp(false);
        const rlimit few = {64, 64};
        if (setrlimit(RLIMIT_NOFILE, &few) != 0)
            return 1;
        while (dup(0) >= 0) {
        }
        writeRecords(60);
        log.shutDown();
        return 0;
    });
    ASSERT_EQ(0, status);
    EXPECT_FALSE(exists("quillmere.log"));
    Records older = logMessages(readFile("quillmere.log.1"));
    const std::string note =
        "Log not rotated, cannot start a fresh one; its records go on in quillmere.log.1: Too many open files";
    EXPECT_EQ(1, countMessage(older, note)) << readFile("quillmere.log.1");
    older.erase(std::remove(older.begin(), older.end(), note), older.end());
    EXPECT_EQ(wholeRun(60), older);
}
