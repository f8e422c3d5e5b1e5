// The log's bound: near it the file moves to "quillmere.log.1" between two
// records, start-up clears an older run's half without following links, a
// rotation that fails is tried again and, still failing, ends the log at the
// bound; no record is lost or split on the way.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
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

// Where the rotation is due for a bound: a sixteenth before it.
long long rotationPoint(long long bound) { return bound - bound / 16; }

// The whole text behind a descriptor, also of a file that has no name.
std::string textOf(int fd) {
    std::string text;
    char block[4096];
    for (ssize_t got; (got = pread(fd, block, sizeof block, static_cast<off_t>(text.size()))) > 0;)
        text.append(block, static_cast<size_t>(got));
    return text;
}

class LogRotationTest : public ::testing::Test {
protected:
    void TearDown() override { LogManager::getInstance().reset(); }

    // Records "record 0" to "record n-1"; every fifth goes through the
    // formatter's slower path, whose length is counted another way.
    static Records writeRecords(int n, int from = 0) {
        Records written;
        for (int i = from; i < from + n; i++) {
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

    static Records without(Records records, const std::string &note) {
        records.erase(std::remove(records.begin(), records.end(), note), records.end());
        return records;
    }

    // A log of a small bound started, every descriptor then taken (the ones
    // taken in `taken`), and records written until the log is renamed: its
    // fresh file cannot be opened. The records written, or -1.
    static int renameWithEveryDescriptorTaken(std::vector<int> &taken) {
        LogManager &log = LogManager::getInstance();
        log.setBound(64000);
        log.startUp(true);
        const rlimit few = {64, 64};
        if (setrlimit(RLIMIT_NOFILE, &few) != 0)
            return -1;
        for (int fd; (fd = dup(0)) >= 0;)
            taken.push_back(fd);
        int n = 0;
        for (; n < 5000 && !exists("quillmere.log.1"); n++)
            writeRecords(1, n);
        return n;
    }

    // A log of this bound started, with a directory where the older half
    // goes: every rotation fails, and the log stops at the bound.
    static LogManager &startedUnableToRotate(long long bound) {
        LogManager &log = LogManager::getInstance();
        log.setBound(bound);
        log.startUp(true);
        EXPECT_EQ(0, mkdir("quillmere.log.1", 0755));
        return log;
    }

    TempWorkDir dir;
};

// The longest record writeRecords makes, in bytes.
const long long kLongestRecord = 9 + 12 + 17 + 2;
const std::string kRenameNote = "Log not rotated, cannot rename it: Is a directory";

} // namespace

TEST_F(LogRotationTest, OneRotationLosesAndSplitsNoRecord) {
    LogManager &log = LogManager::getInstance();
    log.setBound(2000);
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
    EXPECT_GE(sizeOf("quillmere.log.1"), rotationPoint(2000));
    EXPECT_LT(sizeOf("quillmere.log.1"), rotationPoint(2000) + kLongestRecord);
}

// The record that brings the file exactly to the rotation point is its last;
// the next one begins the fresh file.
TEST_F(LogRotationTest, ARecordEndingExactlyAtTheRotationPointIsTheOlderHalfsLast) {
    const long long started = 9 + 31 + 17 + 2;
    const long long record = 9 + 12 + 17 + 2;
    const long long point = started + 46 * record;
    long long bound = point;
    while (rotationPoint(bound) < point)
        bound++;
    ASSERT_EQ(point, rotationPoint(bound));
    LogManager &log = LogManager::getInstance();
    log.setBound(bound);
    log.startUp(true);
    for (int i = 0; i < 47; i++)
        log.writeLog("record %5d", i);
    EXPECT_EQ(point, sizeOf("quillmere.log.1"));
    const Records older = logMessages(readFile("quillmere.log.1"));
    ASSERT_FALSE(older.empty());
    EXPECT_EQ("record    45", older.back());
    EXPECT_EQ((Records{"record    46"}), logMessages(readFile("quillmere.log")));
}

TEST_F(LogRotationTest, ManyRotationsKeepTheLatestRecordsInBothFiles) {
    LogManager &log = LogManager::getInstance();
    log.setBound(500);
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
        EXPECT_LT(sizeOf(name), rotationPoint(500) + kLongestRecord) << name;
    EXPECT_GE(sizeOf("quillmere.log.1"), rotationPoint(500));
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
        log.setBound(100);
        writeRecords(10);
        log.shutDown();
        log.setBound(LogManager::BOUND_BYTES);
        struct stat info;
        ASSERT_EQ(0, lstat("quillmere.log.1", &info));
        EXPECT_TRUE(S_ISREG(info.st_mode)) << "the rotated half replaced the link";
        EXPECT_EQ("not the log's\n", readFile("precious"));
    }
}

// A directory under the older half's name makes the rename fail; once it is
// gone, the next try rotates, and every record is kept in one file or the other.
TEST_F(LogRotationTest, ARenameThatFailedIsTriedAgainAndSucceedsOnceTheWayIsClear) {
    LogManager &log = LogManager::getInstance();
    log.setBound(6400);
    log.startUp(true);
    ASSERT_EQ(0, mkdir("quillmere.log.1", 0755));
    int written = 0;
    for (; written < 1000 && countMessage(logMessages(readFile("quillmere.log")), kRenameNote) == 0; written++)
        writeRecords(1, written);
    ASSERT_EQ(0, rmdir("quillmere.log.1"));
    writeRecords(50, written);
    log.shutDown();

    Records both = logMessages(readFile("quillmere.log.1"));
    ASSERT_FALSE(both.empty()) << "never rotated once the directory was gone";
    const Records current = logMessages(readFile("quillmere.log"));
    both.insert(both.end(), current.begin(), current.end());
    EXPECT_EQ(1, countMessage(both, kRenameNote));
    EXPECT_EQ(wholeRun(written + 50), without(both, kRenameNote));
    EXPECT_EQ("", log.getCutShort());
}

// Whatever keeps the rotation from happening, the file stops at the bound
// with whole records only, and the run's end says so.
TEST_F(LogRotationTest, ARotationThatKeepsFailingEndsTheLogAtTheBound) {
    const long long bound = 6400;
    for (const char *way : {"a directory named quillmere.log.1", "the directory removed", "another file in its place"}) {
        const std::string place = dir.path() + "/play";
        ASSERT_EQ(0, mkdir(place.c_str(), 0755));
        ASSERT_EQ(0, chdir(place.c_str()));
        LogManager &log = LogManager::getInstance();
        log.setBound(bound);
        log.startUp(true);
        const int reader = open("quillmere.log", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        const std::string other = "not the log's\n";
        if (std::string(way) == "the directory removed") {
            ASSERT_EQ(0, unlink("quillmere.log"));
            ASSERT_EQ(0, rmdir(place.c_str()));
        } else if (std::string(way) == "another file in its place") {
            // Renamed by name, it would become the older half.
            writeFile("other", other);
            ASSERT_EQ(0, rename("other", "quillmere.log"));
        } else {
            ASSERT_EQ(0, mkdir("quillmere.log.1", 0755));
        }
        const Records written = writeRecords(1000);
        const std::string kept = textOf(reader);
        close(reader);
        EXPECT_FALSE(log.isOpen()) << way;
        EXPECT_NE(std::string::npos, log.getCutShort().find("the log was cut short: not rotated at its bound (cannot "))
            << way << ": " << log.getCutShort();
        log.shutDown();
        EXPECT_LE(static_cast<long long>(kept.size()), bound) << way;
        EXPECT_GT(static_cast<long long>(kept.size()), rotationPoint(bound)) << way;
        // A start, the records in order, and the notes of each try between them.
        Records records = logMessages(kept);
        ASSERT_GT(records.size(), 1u) << way;
        EXPECT_EQ("LogManger started successfully.", records.front()) << way;
        const long notes = std::count_if(records.begin(), records.end(),
                                         [](const std::string &r) { return r.rfind("Log not rotated, ", 0) == 0; });
        EXPECT_GE(notes, 2) << way << ": tried once only";
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [](const std::string &r) { return r.rfind("Log not rotated, ", 0) == 0; }),
                      records.end());
        records.erase(records.begin());
        EXPECT_EQ(Records(written.begin(), written.begin() + static_cast<long>(records.size())), records) << way;
        if (std::string(way) == "another file in its place") {
            EXPECT_EQ(other, readFile(place + "/quillmere.log"));
            EXPECT_FALSE(exists(place + "/quillmere.log.1"));
        }
        ASSERT_EQ(0, chdir(dir.path().c_str()));
        rmdir((place + "/quillmere.log.1").c_str());
        unlink((place + "/quillmere.log").c_str());
        rmdir(place.c_str());
        log.reset();
    }
}

// A record that ends exactly at the bound is still written; only the next
// one, which would pass it, is not.
TEST_F(LogRotationTest, ARecordEndingExactlyAtTheBoundIsKept) {
    const long long bound = 64000;
    LogManager &log = startedUnableToRotate(bound);
    int i = 0;
    while (sizeOf("quillmere.log") + 2 * kLongestRecord <= bound)
        writeRecords(1, i++);
    const long long room = bound - sizeOf("quillmere.log");
    // "Message: ", the text, the stamp and CR LF.
    const std::string last(static_cast<size_t>(room - 9 - 17 - 2), 'x');
    log.writeLog("%s", last.c_str());
    EXPECT_EQ(bound, sizeOf("quillmere.log"));
    EXPECT_TRUE(log.isOpen());
    log.writeLog("one too many");
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(bound, sizeOf("quillmere.log"));
    EXPECT_EQ(last, logMessages(readFile("quillmere.log")).back());
}

// The rename succeeds but no descriptor is left for a fresh file: the rest
// of the run follows its start in quillmere.log.1 rather than being dropped.
TEST_F(LogRotationTest, AFreshFileThatCannotBeOpenedKeepsTheRunInTheOlderHalf) {
    const int status = runInChild([] {
        LogManager &log = LogManager::getInstance();
        std::vector<int> taken;
        const int n = renameWithEveryDescriptorTaken(taken);
        if (n < 0)
            return 1;
        writeRecords(20, n);
        log.shutDown();
        return 0;
    });
    ASSERT_EQ(0, status);
    EXPECT_FALSE(exists("quillmere.log"));
    const Records older = logMessages(readFile("quillmere.log.1"));
    const std::string note =
        "Log not rotated, cannot start a fresh one; its records go on in quillmere.log.1: Too many open files";
    EXPECT_GE(countMessage(older, note), 1);
    const Records kept = without(older, note);
    ASSERT_GT(kept.size(), 22u);
    EXPECT_EQ(wholeRun(static_cast<int>(kept.size()) - 2), kept);
}

// The fresh file could not be opened, and before the rotation is tried again
// a file appears under the log's name: it is not the log's, and stays as it
// was; the run goes on in the older half.
TEST_F(LogRotationTest, AFilePlantedBeforeARotationIsTriedAgainIsLeftAlone) {
    const int status = runInChild([] {
        LogManager &log = LogManager::getInstance();
        std::vector<int> taken;
        const int n = renameWithEveryDescriptorTaken(taken);
        if (n < 0)
            return 1;
        if (taken.empty())
            return 2;
        close(taken.back());
        taken.pop_back();
        const int planted = open("quillmere.log", O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (planted < 0 || write(planted, "planted\n", 8) != 8 || close(planted) != 0)
            return 3;
        for (int fd : taken)
            close(fd);
        writeRecords(60, n);
        log.shutDown();
        return 0;
    });
    ASSERT_EQ(0, status);
    EXPECT_EQ("planted\n", readFile("quillmere.log"));
    const Records older = logMessages(readFile("quillmere.log.1"));
    EXPECT_GE(countMessage(older, "Log not rotated, cannot start a fresh one; its records go on in "
                                  "quillmere.log.1: File exists"),
              1);
    EXPECT_EQ("LogManger ended.", older.back());
}

// The flush that begins a rotation fails part-way (the file size limit, with
// SIGXFSZ ignored as the game has it): no crash, no rotation, the file holds
// whole records only, the run's first ones, and the end says it was cut short.
TEST_F(LogRotationTest, AFlushThatFailsInsideARotationLeavesWholeRecordsAndSaysSo) {
    const long long limit = 3000;
    const int status = runInChild([=] {
        const int limited = limitFileSize(limit, "stderr.txt");
        if (limited != 0)
            return limited;
        LogManager &log = LogManager::getInstance();
        // Rotation is due past the limit, and nothing is flushed before it.
        log.setBound(4000);
        log.startUp(false);
        writeRecords(200);
        const bool cut = !log.isOpen();
        log.shutDown();
        exit(cut ? 0 : 1);
    });
    ASSERT_EQ(0, status) << "1: the log was still open after the failed flush";
    EXPECT_EQ("quillmere: the log was cut short: File too large\n", readFile("stderr.txt"));
    EXPECT_FALSE(exists("quillmere.log.1"));
    const std::string kept = readFile("quillmere.log");
    EXPECT_LE(static_cast<long long>(kept.size()), limit);
    EXPECT_GT(static_cast<long long>(kept.size()), limit - kLongestRecord);
    const Records records = logMessages(kept);
    Records run = wholeRun(200);
    ASSERT_LE(records.size(), run.size());
    EXPECT_EQ(Records(run.begin(), run.begin() + static_cast<long>(records.size())), records);
}

// The bound of a real run, in binary units as said: files rotate at 30 MiB
// and never pass 32 MiB; a reset brings it back from any test's lower one.
TEST_F(LogRotationTest, TheBoundIsThirtyTwoMebibytesAndAResetBringsItBack) {
    LogManager &log = LogManager::getInstance();
    EXPECT_EQ(int64_t(33554432), log.getBound());
    EXPECT_EQ(30LL << 20, rotationPoint(log.getBound()));
    startedUnableToRotate(6400);
    writeRecords(1000);
    ASSERT_FALSE(log.getCutShort().empty()) << "the log did not stop at the lowered bound";
    log.reset();
    EXPECT_EQ(LogManager::BOUND_BYTES, log.getBound());
    EXPECT_EQ("", log.getCutShort());
    EXPECT_EQ("", log.getRefusal());
    EXPECT_FALSE(log.isOpen());
}

// A rotation that fails is tried again every 64th of the bound: the notes of
// the tries stand that far apart, give or take the record that crosses it.
TEST_F(LogRotationTest, AFailedRotationIsTriedAgainEverySixtyFourthOfTheBound) {
    const long long bound = 64000;
    LogManager &log = startedUnableToRotate(bound);
    writeRecords(3000);
    ASSERT_FALSE(log.isOpen()) << "the log did not stop at its bound";
    const std::string text = readFile("quillmere.log");
    const std::string note = "Message: " + kRenameNote;
    std::vector<long long> tries;
    for (size_t at = text.find(note); at != std::string::npos; at = text.find(note, at + 1))
        tries.push_back(static_cast<long long>(at));
    const long long longest = std::max(kLongestRecord, static_cast<long long>(note.size() + 17 + 2));
    ASSERT_EQ(4u, tries.size()) << "one at the rotation point, then every 1000 bytes up to the bound";
    EXPECT_GE(tries[0], rotationPoint(bound));
    EXPECT_LT(tries[0], rotationPoint(bound) + kLongestRecord);
    for (size_t i = 1; i < tries.size(); i++) {
        EXPECT_GE(tries[i] - tries[i - 1], bound / 64) << "try " << i + 1;
        EXPECT_LT(tries[i] - tries[i - 1], bound / 64 + longest) << "try " << i + 1;
    }
}

// The fresh file is locked as the first was, so that a game started beside
// a long-running one still finds the log in use; and neither a rotation nor
// the end leaves a descriptor of the log open.
TEST_F(LogRotationTest, TheFreshLogIsLockedAndNoDescriptorOutlivesTheEnd) {
    // By what they name, so that one an earlier test left open does not count.
    const auto descriptorsHere = [this] {
        std::vector<std::string> open;
        for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code unreadable;
            const std::string target = std::filesystem::read_symlink(entry.path(), unreadable).string();
            if (target == dir.path() || target.rfind(dir.path() + "/", 0) == 0)
                open.push_back(target);
        }
        return open;
    };
    LogManager &log = LogManager::getInstance();
    log.setBound(2000);
    log.startUp(true);
    writeRecords(80);
    ASSERT_TRUE(exists("quillmere.log.1"));
    const int other = open("quillmere.log", O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(0, flock(other, LOCK_EX | LOCK_NB)) << "the fresh log is not locked";
    EXPECT_EQ(EWOULDBLOCK, errno);
    close(other);
    EXPECT_FALSE(descriptorsHere().empty()) << "the running log's descriptors are not seen";
    log.shutDown();
    EXPECT_EQ(std::vector<std::string>{}, descriptorsHere()) << "descriptors left open by the log";
}
