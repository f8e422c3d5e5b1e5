// The log file: exact bytes of a record, truncation at start, silence while
// closed, a single closing record, refusal of whatever is planted under its
// name, a start that changes nothing until it goes ahead, a log another game
// holds, the directory QUILLMERE_LOG_DIR names, and a write that fails.
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "Event.h"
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
    EXPECT_EQ(0, log.writeLog("event#%d, event_name is %s, obj#%d, ", 0, STEP_EVENT.c_str(), 1));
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
// after the start's record, and holds every record in order once closed,
// also the ones too long or too unusual to be built in place.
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
    const size_t started = std::string("Message: LogManger started successfully.LOG_TIME:hh:mm:ss\r\n").size();
    const size_t onDisk = dir.readLog().size();
    EXPECT_GT(onDisk, started);
    EXPECT_EQ(0u, (onDisk - started) % 65536) << onDisk;
    log.shutDown();
    expected.push_back("LogManger ended.");
    EXPECT_EQ(expected, logMessages(dir.readLog()));
}

// Whatever stands under the log's name and is not the log's own file stops
// the start; nothing is truncated, written through, followed or replaced.
TEST(LogManager, APlantedFileNamedLikeTheLogIsRefusedAndLeftAsItWas) {
    struct Case {
        const char *name;
        const char *reason;
    };
    const Case cases[] = {
        {"link to an existing file", "is a symbolic link"},
        {"dangling link", "is a symbolic link"},
        {"hard link", "has 2 links"},
        {"FIFO with a reader", "is a FIFO"},
        {"directory", "is a directory"},
    };
    for (const Case &c : cases) {
        TempWorkDir dir;
        const std::string name = c.name;
        const std::string target = dir.path() + "/precious.txt";
        if (name != "dangling link")
            writeFile(target, "keep me\n");
        int reader = -1;
        if (name == "hard link")
            ASSERT_EQ(0, link(target.c_str(), "quillmere.log"));
        else if (name == "directory")
            ASSERT_EQ(0, mkdir("quillmere.log", 0755));
        else if (name == "FIFO with a reader")
            ASSERT_EQ(0, mkfifo("quillmere.log", 0600));
        else
            ASSERT_EQ(0, symlink(target.c_str(), "quillmere.log")) << c.name;
        if (name == "FIFO with a reader") {
            reader = open("quillmere.log", O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
        }

        LogManager &log = LogManager::getInstance();
        EXPECT_EQ(-1, log.startUp(true)) << c.name;
        EXPECT_FALSE(log.isOpen()) << c.name;
        EXPECT_NE(std::string::npos, log.getRefusal().find(c.reason)) << c.name << ": " << log.getRefusal();
        EXPECT_EQ(0, log.writeLog("must not land anywhere")) << c.name;
        log.shutDown();
        if (name == "dangling link")
            EXPECT_FALSE(exists(target)) << c.name;
        else
            EXPECT_EQ("keep me\n", readFile(target)) << c.name;
        if (reader >= 0) {
            char byte;
            EXPECT_LE(read(reader, &byte, 1), 0) << "the log was written into the FIFO";
            close(reader);
        }
        LogManager::getInstance().reset();
    }
}

TEST(LogManager, AFifoWithoutAReaderIsRefusedAtOnceNotWaitedOn) {
    TempWorkDir dir;
    ASSERT_EQ(0, mkfifo("quillmere.log", 0600));
    const int status = runInChild([] {
        LogManager &log = LogManager::getInstance();
        return log.startUp(true) == -1 && !log.isOpen() ? 0 : 1;
    });
    EXPECT_EQ(0, status) << (status < 0 ? "start-up blocked on the FIFO" : "the FIFO was not refused");
}

TEST(LogManager, ALogThatCannotBeCreatedLeavesTheRunWithoutOneButStarts) {
    TempWorkDir dir;
    // A name under a missing directory: nothing planted, nothing to refuse.
    ASSERT_EQ(0, mkdir("gone", 0755));
    ASSERT_EQ(0, chdir("gone"));
    ASSERT_EQ(0, rmdir((dir.path() + "/gone").c_str()));
    LogManager &log = LogManager::getInstance();
    EXPECT_EQ(0, log.startUp(true));
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ("", log.getRefusal());
}

// A log of an earlier run that this player cannot write (read-only, or
// another's) would pass for this run's: it is left as it was, and the end
// says that no log was written and why. As root the run is made by nobody,
// whom the permissions bind.
TEST(LogManager, AnEarlierLogThatCannotBeWrittenIsLeftAndSaid) {
    const bool root = geteuid() == 0;
    const uid_t player = root ? 65534 : geteuid();
    const gid_t group = root ? 65534 : getegid();
    const struct {
        const char *name;
        mode_t mode;
        bool players; // false: root's, which only a root test can make
    } cases[] = {{"read-only", 0444, true}, {"another's", 0644, false}};
    for (const auto &c : cases) {
        if (!c.players && !root)
            continue;
        TempWorkDir dir;
        ASSERT_EQ(0, chmod(dir.path().c_str(), 0777));
        const std::string earlier = "Message: the last runLOG_TIME:01:02:03\r\n";
        writeFile("quillmere.log", earlier);
        if (c.players) {
            ASSERT_EQ(0, chown("quillmere.log", player, group));
        }
        ASSERT_EQ(0, chmod("quillmere.log", c.mode));
        const std::string said = dir.path() + "/said";
        const int status = runInChild([&] {
            if (root && (setgroups(0, nullptr) != 0 || setresgid(group, group, group) != 0 ||
                         setresuid(player, player, player) != 0))
                return 8;
            LogManager &log = LogManager::getInstance();
            const int started = log.startUp(true);
            log.writeLog("this run's record");
            const bool open = log.isOpen();
            log.shutDown();
            writeFile(said, log.getCutShort());
            return (started == 0 ? 0 : 1) | (open ? 2 : 0);
        });
        EXPECT_EQ(0, status) << c.name << " (1: the start refused, 2: a log open, 8: no player)";
        EXPECT_EQ(earlier, readFile("quillmere.log")) << c.name;
        EXPECT_EQ("no log was written: cannot open quillmere.log in the working directory: Permission denied",
                  readFile(said))
            << c.name;
    }
}

// Until commit nothing on disk changes, also with a flush after each record;
// then the last run's files go and the held records come first, in order.
TEST(LogManager, PrepareChangesNothingUntilCommitThenWritesTheHeldRecordsFirst) {
    TempWorkDir dir;
    const std::string earlier = "Message: the last runLOG_TIME:01:02:03\r\n";
    writeFile("quillmere.log", earlier);
    writeFile("quillmere.log.1", earlier);
    LogManager &log = LogManager::getInstance();
    ASSERT_EQ(0, log.prepare(true));
    EXPECT_TRUE(log.isOpen());
    log.writeLog("held %d", 1);
    EXPECT_EQ(earlier, readFile("quillmere.log"));
    EXPECT_EQ(earlier, readFile("quillmere.log.1"));
    log.commit();
    log.writeLog("after");
    EXPECT_FALSE(exists("quillmere.log.1"));
    EXPECT_EQ((std::vector<std::string>{"LogManger started successfully.", "held 1", "after"}),
              logMessages(dir.readLog()));
}

// Until commit the records are held in 64 KiB: those that fill it exactly
// are all written, the first that would pass it is not.
TEST(LogManager, HeldRecordsFillingTheirRoomExactlyAreAllWritten) {
    TempWorkDir dir;
    LogManager &log = LogManager::getInstance();
    ASSERT_EQ(0, log.prepare(false));
    // "Message: ", the text, the stamp and CR LF around each text.
    const size_t frame = 9 + 17 + 2;
    size_t held = frame + std::string("LogManger started successfully.").size();
    const std::string block(1000, 'b');
    std::vector<std::string> texts;
    while (held + 2 * (frame + block.size()) <= 65536) {
        log.writeLog("%s", block.c_str());
        texts.push_back(block);
        held += frame + block.size();
    }
    const std::string last(65536 - held - frame, 'l');
    log.writeLog("%s", last.c_str());
    texts.push_back(last);
    log.writeLog("one too many");
    log.commit();
    log.shutDown();
    std::vector<std::string> expected = {"LogManger started successfully."};
    expected.insert(expected.end(), texts.begin(), texts.end());
    expected.push_back("LogManger ended.");
    EXPECT_EQ(expected, logMessages(dir.readLog()));
    EXPECT_EQ(65536u + frame + std::string("LogManger ended.").size(), dir.readLog().size());
}

// What is planted under the log's name after a start was prepared on no log
// is refused at commit as it would be at start-up: left as it was, the run
// without a log, and the end says why.
TEST(LogManager, AFilePlantedBeforeCommitIsLeftAsItWasAndSaid) {
    struct Case {
        const char *name;
        const char *said;
    };
    const Case cases[] = {
        {"link", "is a symbolic link, not a regular file"},
        {"hard link", "has 2 links: another file shares it"},
        {"FIFO", "is a FIFO, not a regular file"},
    };
    for (const Case &c : cases) {
        TempWorkDir dir;
        const std::string name = c.name;
        const std::string target = dir.path() + "/precious.txt";
        writeFile(target, "keep me\n");
        LogManager &log = LogManager::getInstance();
        ASSERT_EQ(0, log.prepare(true)) << c.name;
        log.writeLog("held");
        if (name == "link")
            ASSERT_EQ(0, symlink(target.c_str(), "quillmere.log"));
        else if (name == "hard link")
            ASSERT_EQ(0, link(target.c_str(), "quillmere.log"));
        else
            ASSERT_EQ(0, mkfifo("quillmere.log", 0600));
        log.commit();
        EXPECT_FALSE(log.isOpen()) << c.name;
        log.shutDown();
        EXPECT_EQ("keep me\n", readFile(target)) << c.name;
        EXPECT_EQ("no log was written: quillmere.log in the working directory " + std::string(c.said),
                  log.getCutShort())
            << c.name;
        log.reset();
    }
}

// Another running game's files are never truncated, written into or
// removed: a log it holds leaves this run without one, said at the end, and
// an older half it holds stays beside this run's fresh log.
TEST(LogManager, FilesAnotherGameHoldsAreLeftToIt) {
    struct Case {
        const char *held;
        bool logged;
    };
    for (const Case &c : {Case{"quillmere.log", false}, Case{"quillmere.log.1", true}}) {
        TempWorkDir dir;
        const std::string theirs = "Message: the other game's recordLOG_TIME:01:02:03\r\n";
        writeFile(c.held, theirs);
        const int other = open(c.held, O_RDWR);
        ASSERT_EQ(0, flock(other, LOCK_EX | LOCK_NB));
        LogManager &log = LogManager::getInstance();
        EXPECT_EQ(0, log.startUp(true)) << c.held;
        log.writeLog("this game's record");
        EXPECT_EQ(c.logged, log.isOpen()) << c.held;
        log.shutDown();
        EXPECT_EQ(theirs, readFile(c.held)) << c.held;
        if (c.logged) {
            EXPECT_EQ(1, countMessage(logMessages(dir.readLog()), "this game's record"));
            EXPECT_EQ("", log.getCutShort());
        } else {
            EXPECT_EQ("no log was written: quillmere.log in the working directory is in use by another game",
                      log.getCutShort());
        }
        close(other);
        log.reset();
    }
}

// The word on a missing log is said once a run; a reset begins a new run,
// which says its own.
TEST(LogManager, WhyNoLogWasWrittenIsSaidOnceAndAgainAfterAReset) {
    TempWorkDir dir;
    writeFile("quillmere.log", "");
    const int other = open("quillmere.log", O_RDWR);
    ASSERT_EQ(0, flock(other, LOCK_EX | LOCK_NB));
    const int status = runInChild([] {
        if (freopen("stderr.txt", "w", stderr) == nullptr)
            return 10;
        LogManager &log = LogManager::getInstance();
        for (int run = 0; run < 2; run++) {
            log.startUp(false);
            log.shutDown();
            log.reportCutShort();
            log.reportCutShort();
            log.reset();
        }
        // A file's stream is buffered, and the child ends without a flush.
        return fflush(stderr) == 0 ? 0 : 11;
    });
    close(other);
    ASSERT_EQ(0, status);
    const std::string line =
        "quillmere: no log was written: quillmere.log in the working directory is in use by another game\n";
    EXPECT_EQ(line + line, readFile("stderr.txt"));
}

// QUILLMERE_LOG_DIR names where both files go, with the working directory's
// checks; one that names no directory stops the start, and nothing is made.
TEST(LogManager, QuillmereLogDirHoldsTheLogOrRefusesTheStart) {
    struct Case {
        const char *name;
        const char *value;
        const char *refusal;
        const char *logAt;
    };
    const Case cases[] = {
        {"a directory", "logs", "", "logs/quillmere.log"},
        {"empty", "", "", "quillmere.log"},
        {"a missing directory", "missing/logs", "QUILLMERE_LOG_DIR names missing/logs, which does not exist", ""},
        {"a file", "file", "QUILLMERE_LOG_DIR names file, which is not a directory", ""},
        {"a directory with a FIFO planted", "planted", "quillmere.log in planted is a FIFO, not a regular file", ""},
        {"a link to itself", "loop", "QUILLMERE_LOG_DIR names loop: Too many levels of symbolic links", ""},
    };
    for (const Case &c : cases) {
        TempWorkDir dir;
        ASSERT_EQ(0, mkdir("logs", 0755));
        ASSERT_EQ(0, mkdir("planted", 0755));
        ASSERT_EQ(0, mkfifo("planted/quillmere.log", 0600));
        writeFile("file", "not a directory\n");
        ASSERT_EQ(0, symlink("loop", "loop"));
        setenv("QUILLMERE_LOG_DIR", c.value, 1);
        LogManager &log = LogManager::getInstance();
        EXPECT_EQ(c.refusal[0] == '\0' ? 0 : -1, log.startUp(true)) << c.name;
        EXPECT_EQ(c.refusal, log.getRefusal()) << c.name;
        log.shutDown();
        for (const char *at : {"logs/quillmere.log", "quillmere.log"})
            EXPECT_EQ(std::string(at) == c.logAt, exists(at)) << c.name << ": " << at;
        EXPECT_FALSE(exists("missing")) << c.name;
        EXPECT_EQ("not a directory\n", readFile("file")) << c.name;
        log.reset();
    }
}

namespace {

// Write calls this process has made so far.
long writeCalls() {
    std::ifstream io("/proc/self/io");
    for (std::string key; io >> key;) {
        long value = 0;
        io >> value;
        if (key == "syscw:")
            return value;
    }
    return -1;
}

} // namespace

// At the file size limit, with SIGXFSZ ignored as the game has it, every
// write fails with EFBIG: the log closes at once, no later record costs a
// write, and one line at exit says the log was cut short.
TEST(LogManager, AFailedWriteClosesTheLogAndIsSaidOnceAtExit) {
    TempWorkDir dir;
    const long long limit = 4096;
    const int status = runInChild([limit] {
        const int limited = limitFileSize(limit, "stderr.txt");
        if (limited != 0)
            return limited;
        LogManager &log = LogManager::getInstance();
        log.startUp(true);
        for (int i = 0; i < 1000 && log.isOpen(); i++)
            log.writeLog("record %d of a log that outgrows its limit", i);
        if (log.isOpen())
            return 1;
        // The first reading itself costs writes under the sanitizers.
        writeCalls();
        const long before = writeCalls();
        if (before < 0)
            return 12;
        for (int i = 0; i < 1000; i++)
            log.writeLog("record %d after the cut", i);
        log.shutDown();
        if (writeCalls() != before)
            return 2;
        // Through the static destructors, as the game ends.
        exit(0);
    });
    ASSERT_EQ(0, status) << "1: still open after failed writes, 2: wrote after the cut";
    EXPECT_EQ("quillmere: the log was cut short: File too large\n", readFile("stderr.txt"));
    const std::string log = dir.readLog();
    EXPECT_LE(static_cast<long long>(log.size()), limit);
    EXPECT_EQ(0u, log.rfind("Message: LogManger started successfully.LOG_TIME:", 0)) << log.substr(0, 80);
}

// The records held until the start went ahead cannot all be written: the
// file keeps no torn part of them, and the end says the log was cut short.
TEST(LogManager, HeldRecordsThatCannotBeWrittenLeaveNoTornRecord) {
    TempWorkDir dir;
    const int status = runInChild([] {
        // Room for the line on stderr, not for the start's record.
        const int limited = limitFileSize(50, "stderr.txt");
        if (limited != 0)
            return limited;
        LogManager &log = LogManager::getInstance();
        log.startUp(false);
        const bool cut = !log.isOpen();
        log.writeLog("after the cut");
        log.shutDown();
        exit(cut ? 0 : 1);
    });
    ASSERT_EQ(0, status) << "1: the log was still open";
    EXPECT_EQ("quillmere: the log was cut short: File too large\n", readFile("stderr.txt"));
    EXPECT_EQ("", dir.readLog());
}

// As the game runs it, unflushed: the failure shows only when the stream's
// buffer goes out, as a record taken in part, and it closes the log as well.
TEST(LogManager, AFailedWriteOfTheBufferClosesAnUnflushedLog) {
    TempWorkDir dir;
    const int status = runInChild([] {
        const int limited = limitFileSize(4096, "stderr.txt");
        if (limited != 0)
            return limited;
        LogManager &log = LogManager::getInstance();
        log.startUp(false);
        for (int i = 0; i < 5000 && log.isOpen(); i++)
            log.writeLog("record %d of an unflushed log that outgrows its limit", i);
        if (log.isOpen())
            return 1;
        exit(0);
    });
    ASSERT_EQ(0, status) << "1: still open after the buffer could not be written";
    EXPECT_EQ("quillmere: the log was cut short: File too large\n", readFile("stderr.txt"));
}
