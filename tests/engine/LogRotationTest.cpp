// The log's bound: at the limit the file moves to "quillmere.log.1" between
// two records, and start-up clears an older run's half without following links.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
            if (i % 5 == 0) {
                LogManager::getInstance().writeLog("record %5d", i);
                const std::string digits = std::to_string(i);
                written.push_back("record " + std::string(5 - digits.size(), ' ') + digits);
            } else {
                LogManager::getInstance().writeLog("record %d", i);
                written.push_back("record " + std::to_string(i));
            }
        }
        return written;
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
