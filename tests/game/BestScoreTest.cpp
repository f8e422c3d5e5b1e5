// Storing the best score: what counts as a score, bad files replaced, the
// best only ever raised, also by two games ending at once, a lock held for
// good given up, and an unwritable place reported rather than fatal.
#include <atomic>
#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BestScore.h"
#include "ChildProcess.h"
#include "FileText.h"
#include "TestTerminal.h"

namespace {

class BestScoreTest : public ::testing::Test {
protected:
    std::string stateDir() const { return dir.path() + "/state/quillmere"; }
    std::string file() const { return stateDir() + "/best-score"; }

    TempWorkDir dir;
};

// True while the thread waits for a lock: blocked in flock, or asleep in the
// pause between two tries, the only sleep of a save.
bool waitsForTheLock(pid_t thread) {
    std::ifstream syscall("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    return syscall >> number && (number == SYS_flock || number == SYS_nanosleep || number == SYS_clock_nanosleep);
}

// Holds the lock on a directory as another game would, until destroyed.
class HeldLock {
public:
    explicit HeldLock(const std::string &directory) : fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY)) {
        held = fd >= 0 && flock(fd, LOCK_EX) == 0;
    }
    ~HeldLock() { release(); }
    void release() {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    bool isHeld() const { return held; }

private:
    int fd;
    bool held;
};

} // namespace

TEST(BestScoreParse, OneNonNegativeDecimalNumberWithWhiteSpaceAround) {
    const struct {
        const char *text;
        int value;
    } cases[] = {
        {"57", 57},          {"57\n", 57},        {"0", 0},           {"007\n", 7},
        {"2147483647", INT_MAX}, {"", -1},        {"\n", -1},         {"abc", -1},
        {"-5", -1},          {"+5", -1},          {" 5", 5},          {"5 ", 5},
        {"12abc", -1},       {"5\n\n", 5},        {"5\r\n", 5},       {"\t 57 \r\n\n", 57},
        {"5 6\n", -1},       {"5\r6", -1},        {" \r\n", -1},      {"2147483648", -1},
        {"99999999999999999999", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value, BestScore::parse(c.text)) << "'" << c.text << "'";
}

// A file that may hold a best worth more than the game's, but cannot be read
// as one, is never written over: the save says why and the file stays.
TEST_F(BestScoreTest, AFileThatHoldsNoScoreIsLeftAsItIsWithTheReason) {
    const struct {
        const char *name;
        const char *contents; // null: made by `make` below
        const char *reason;
    } cases[] = {
        {"empty", "", "does not hold a score"},
        {"not a number", "many\n", "does not hold a score"},
        {"negative", "-12\n", "does not hold a score"},
        {"huge number", "99999999999999999999\n", "does not hold a score"},
        {"huge file", nullptr, "is too long to hold a score"},
        {"a byte past the longest", nullptr, "is too long to hold a score"},
        {"link to a good file", nullptr, "is a symbolic link"},
        {"FIFO", nullptr, "is not a regular file"},
        {"directory", nullptr, "is not a regular file"},
    };
    const std::string elsewhere = dir.path() + "/elsewhere";
    writeFile(elsewhere, "99\n");
    for (const auto &c : cases) {
        const std::string name = c.name;
        ASSERT_EQ(0, system(("rm -rf '" + stateDir() + "' && mkdir -p '" + stateDir() + "'").c_str()));
        int made = 0;
        if (c.contents != nullptr)
            writeFile(file(), c.contents);
        else if (name == "huge file")
            writeFile(file(), std::string(1 << 20, '7'));
        else if (name == "a byte past the longest")
            writeFile(file(), "57" + std::string(63, ' '));
        else if (name == "link to a good file")
            made = symlink(elsewhere.c_str(), file().c_str());
        else if (name == "FIFO")
            made = mkfifo(file().c_str(), 0600);
        else
            made = mkdir(file().c_str(), 0700);
        ASSERT_EQ(0, made) << name;
        struct stat before;
        ASSERT_EQ(0, lstat(file().c_str(), &before)) << name;
        const BestScore best(file());
        EXPECT_EQ(-1, best.load()) << name;
        std::string why;
        EXPECT_EQ(-1, best.check(why)) << name << ": a save that will not be made is promised";
        EXPECT_EQ(file() + " " + c.reason + "; it is left as it is", why) << name;
        int after = -2;
        why.clear();
        EXPECT_EQ(BEST_NOT_SAVED, best.record(7, after, why)) << name;
        EXPECT_EQ(-1, after) << name;
        EXPECT_EQ(file() + " " + c.reason + "; it is left as it is", why) << name;
        struct stat now;
        ASSERT_EQ(0, lstat(file().c_str(), &now)) << name;
        EXPECT_EQ(before.st_ino, now.st_ino) << name << ": the file was replaced";
        if (c.contents != nullptr) {
            EXPECT_EQ(c.contents, readFile(file())) << name;
        }
    }
    EXPECT_EQ("99\n", readFile(elsewhere)) << "a link was followed";
}

// A best written by another system's editor still counts, and is raised;
// so does one padded to the longest file read, 64 bytes.
TEST_F(BestScoreTest, AScoreWithWhiteSpaceAroundItIsTheBest) {
    ASSERT_EQ(0, system(("mkdir -p '" + stateDir() + "'").c_str()));
    writeFile(file(), "\n" + std::string(30, ' ') + "57" + std::string(29, ' ') + "\r\n");
    EXPECT_EQ(57, BestScore(file()).load()) << "64 bytes";
    writeFile(file(), " 57\r\n");
    const BestScore best(file());
    EXPECT_EQ(57, best.load());
    int after = -2;
    std::string why;
    EXPECT_EQ(BEST_NOT_BEATEN, best.record(40, after, why)) << why;
    EXPECT_EQ(57, after);
    EXPECT_EQ(" 57\r\n", readFile(file()));
    EXPECT_EQ(BEST_NEW, best.record(58, after, why)) << why;
    EXPECT_EQ("58\n", readFile(file()));
}

// A save cut short by a crash leaves its temporary behind: whatever it holds,
// it is neither taken for the best nor in the way of the next save.
TEST_F(BestScoreTest, AStaleTemporaryIsNeitherTheBestNorInTheWay) {
    const std::string temporary = stateDir() + "/.best-score.new";
    for (const char *stale : {"", "9", "999\n"}) {
        ASSERT_EQ(0, system(("rm -rf '" + stateDir() + "' && mkdir -p '" + stateDir() + "'").c_str()));
        writeFile(file(), "20\n");
        writeFile(temporary, stale);
        chmod(temporary.c_str(), 0400);
        const BestScore best(file());
        EXPECT_EQ(20, best.load()) << "'" << stale << "'";
        int after = -2;
        std::string why;
        EXPECT_EQ(BEST_NOT_BEATEN, best.record(15, after, why)) << "'" << stale << "': " << why;
        EXPECT_EQ(20, after) << "'" << stale << "'";
        EXPECT_EQ(BEST_NEW, best.record(30, after, why)) << "'" << stale << "': " << why;
        EXPECT_EQ("30\n", readFile(file())) << "'" << stale << "'";
        EXPECT_NE(0, access(temporary.c_str(), F_OK)) << "'" << stale << "': the temporary is still there";
    }
}

TEST_F(BestScoreTest, TheBestIsOnlyRaisedAndTheDirectoriesAreMadeForIt) {
    const BestScore best(file());
    std::string why;
    EXPECT_EQ(0, best.check(why)) << why;
    EXPECT_NE(0, access(stateDir().c_str(), F_OK)) << "checking made the directory";
    const struct {
        int score;
        int result;
        int best;
    } runs[] = {{50, BEST_NEW, 50}, {30, BEST_NOT_BEATEN, 50}, {50, BEST_NOT_BEATEN, 50}, {51, BEST_NEW, 51},
                {0, BEST_NOT_BEATEN, 51}};
    for (const auto &run : runs) {
        int after = -2;
        EXPECT_EQ(run.result, best.record(run.score, after, why)) << "score " << run.score << ": " << why;
        EXPECT_EQ(run.best, after) << "score " << run.score;
        EXPECT_EQ(std::to_string(run.best) + "\n", readFile(file())) << "score " << run.score;
    }
    struct stat info;
    ASSERT_EQ(0, stat(stateDir().c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777u);
    // Nothing but the score is left beside it.
    EXPECT_EQ("best-score\n", [this] {
        std::ostringstream names;
        FILE *list = popen(("ls -A '" + stateDir() + "'").c_str(), "r");
        char line[256];
        while (list != nullptr && fgets(line, sizeof line, list) != nullptr)
            names << line;
        if (list != nullptr)
            pclose(list);
        return names.str();
    }());
}

TEST_F(BestScoreTest, NoPlaceToKeepItIsReportedWithTheReason) {
    writeFile(dir.path() + "/a-file", "");
    const struct {
        const char *name;
        std::string path;
        std::string checked;
        std::string saved;
    } cases[] = {
        {"no home", "", "neither XDG_STATE_HOME nor HOME names a directory",
         "neither XDG_STATE_HOME nor HOME names a directory"},
        {"a file in the way", dir.path() + "/a-file/quillmere/best-score",
         "cannot reach " + dir.path() + "/a-file/quillmere: Not a directory",
         "cannot create " + dir.path() + "/a-file/quillmere: Not a directory"},
        {"a file where the directory belongs", dir.path() + "/a-file/best-score",
         dir.path() + "/a-file is not a directory", "cannot open " + dir.path() + "/a-file: Not a directory"},
    };
    for (const auto &c : cases) {
        const BestScore best(c.path);
        std::string why;
        EXPECT_EQ(-1, best.check(why)) << c.name;
        EXPECT_EQ(c.checked, why) << c.name;
        why.clear();
        int after = -2;
        EXPECT_EQ(BEST_NOT_SAVED, best.record(12, after, why)) << c.name;
        EXPECT_EQ(c.saved, why) << c.name;
        EXPECT_EQ(-1, after) << c.name;
        EXPECT_EQ(-1, best.load()) << c.name;
    }
    // A directory linked into its place is not followed.
    ASSERT_EQ(0, system(("mkdir -p '" + dir.path() + "/other' '" + dir.path() + "/state'").c_str()));
    writeFile(dir.path() + "/other/best-score", "99\n");
    ASSERT_EQ(0, symlink((dir.path() + "/other").c_str(), stateDir().c_str()));
    const BestScore linked(file());
    std::string reason;
    int kept = -2;
    EXPECT_EQ(-1, linked.load());
    EXPECT_EQ(-1, linked.check(reason));
    EXPECT_EQ(BEST_NOT_SAVED, linked.record(12, kept, reason));
    EXPECT_EQ(stateDir() + " is a symbolic link", reason);
    EXPECT_EQ("99\n", readFile(dir.path() + "/other/best-score"));
    ASSERT_EQ(0, unlink(stateDir().c_str()));

    // A directory where the file should be is neither read nor replaced.
    ASSERT_EQ(0, system(("mkdir -p '" + file() + "'").c_str()));
    const BestScore blocked(file());
    int after = -2;
    std::string why;
    EXPECT_EQ(-1, blocked.load());
    EXPECT_EQ(BEST_NOT_SAVED, blocked.record(12, after, why));
    EXPECT_EQ(file() + " is not a regular file; it is left as it is", why);
}

// One game holds the lock and raises the best while another ends: the other
// must wait and read the new best, not write its lower score over it.
// A state directory linked into its place is refused by the start-up check
// with that reason, whether its target is there or not: nothing would be
// saved through it, so nothing may be promised.
TEST_F(BestScoreTest, ALinkedStateDirectoryIsRefusedByTheCheckWithTheReason) {
    for (const bool targetThere : {true, false}) {
        const std::string target = dir.path() + (targetThere ? "/other" : "/missing");
        ASSERT_EQ(0, system(("mkdir -p '" + dir.path() + "/state'").c_str()));
        if (targetThere) {
            ASSERT_EQ(0, mkdir(target.c_str(), 0700));
        }
        ASSERT_EQ(0, symlink(target.c_str(), stateDir().c_str()));
        const BestScore linked(file());
        std::string why;
        EXPECT_EQ(-1, linked.check(why)) << target;
        EXPECT_EQ(stateDir() + " is a symbolic link", why) << target;
        int best = -2;
        why.clear();
        EXPECT_EQ(BEST_NOT_SAVED, linked.record(12, best, why)) << target;
        struct stat info;
        EXPECT_NE(0, lstat((target + "/best-score").c_str(), &info)) << target;
        ASSERT_EQ(0, unlink(stateDir().c_str()));
    }
}

TEST_F(BestScoreTest, ASecondWriterWaitsForTheLockAndReadsTheBestAfterIt) {
    BestScore best(file());
    int after = -2;
    std::string why;
    ASSERT_EQ(BEST_NEW, best.record(10, after, why)) << why;
    HeldLock held(stateDir());
    ASSERT_TRUE(held.isHeld());
    // Longer than this test could take: only the release ends the wait.
    best.setLockWait(600 * 1000);

    int result = -2;
    int secondBest = -2;
    std::atomic<pid_t> thread{0};
    std::thread second([&] {
        thread = static_cast<pid_t>(syscall(SYS_gettid));
        std::string reason;
        result = best.record(50, secondBest, reason);
    });
    bool waited = false;
    for (int i = 0; i < 1000 && !waited; i++) {
        waited = thread != 0 && waitsForTheLock(thread);
        if (!waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    writeFile(file(), "100\n");
    held.release();
    second.join();
    ASSERT_TRUE(waited) << "the second writer never waited for the lock";
    EXPECT_EQ(BEST_NOT_BEATEN, result);
    EXPECT_EQ(100, secondBest);
    EXPECT_EQ("100\n", readFile(file()));
}

// A lock that another process never gives back: the save gives up after its
// wait, says why, and leaves the stored best alone.
TEST_F(BestScoreTest, ALockHeldForGoodIsGivenUpWithTheReason) {
    BestScore best(file());
    int after = -2;
    std::string why;
    ASSERT_EQ(BEST_NEW, best.record(10, after, why)) << why;
    EXPECT_EQ(BestScore::LOCK_WAIT_MS, best.getLockWait());
    EXPECT_EQ(2000, BestScore::LOCK_WAIT_MS) << "the wait is two seconds";
    HeldLock held(stateDir());
    ASSERT_TRUE(held.isHeld());
    best.setLockWait(50);
    const std::string reasonFile = dir.path() + "/why";
    const int status = runInChild([&] {
        int kept = -2;
        std::string reason;
        const int result = best.record(50, kept, reason);
        writeFile(reasonFile, reason);
        return result == BEST_NOT_SAVED && kept == -1 ? 0 : 1;
    });
    EXPECT_EQ(0, status) << (status < 0 ? "the save waited for the lock for good" : "the save went on");
    EXPECT_EQ(stateDir() + " is still locked by another process after 50 ms", readFile(reasonFile));
    EXPECT_EQ("10\n", readFile(file()));
}

TEST_F(BestScoreTest, GamesEndingTogetherLeaveTheHighestOfTheirScores) {
    const BestScore best(file());
    const int games = 8;
    pid_t children[games];
    for (int i = 0; i < games; i++) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            int after = -1;
            std::string why;
            leaveChild(best.record(i + 1, after, why) == BEST_NOT_SAVED ? 1 : 0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ("8\n", readFile(file()));
}

// Permissions bind only a player who is not root: as root the checks are run
// by an unprivileged user in a child of the test.
TEST_F(BestScoreTest, APlaceThePlayerCannotUseIsNeitherPromisedNorWritten) {
    const uid_t player = geteuid() == 0 ? 65534 : geteuid();
    const gid_t group = geteuid() == 0 ? 65534 : getegid();
    const std::string state = dir.path() + "/state";
    const std::string denied = ": Permission denied";
    const std::string unreadable = "cannot read " + file() + denied + "; it is left as it is";
    const struct {
        const char *name;
        mode_t stateMode;     // of state/
        mode_t directoryMode; // of state/quillmere, 0: not made
        mode_t fileMode;      // of best-score holding "57", 0 with the directory's 0: none
        std::string checked;  // the reasons of the check and of the save
        std::string saved;
    } cases[] = {
        {"a best-score the player cannot read", 0700, 0700, 0000, unreadable, unreadable},
        {"a state directory the player cannot write in", 0700, 0500, 0600,
         "cannot write in " + stateDir() + denied, "cannot create .best-score.new" + denied},
        {"a state directory the player cannot search", 0700, 0600, 0600, "cannot write in " + stateDir() + denied,
         unreadable},
        {"a parent the player cannot write in", 0500, 0, 0, "cannot write in " + state + denied,
         "cannot create " + stateDir() + denied},
    };
    const std::string reasons = dir.path() + "/why";
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    writeFile(reasons, "");
    ASSERT_EQ(0, chown(reasons.c_str(), player, group));
    for (const auto &c : cases) {
        ASSERT_EQ(0, system(("rm -rf '" + state + "' && mkdir -p '" + state + "'").c_str()));
        if (c.directoryMode != 0) {
            ASSERT_EQ(0, mkdir(stateDir().c_str(), 0700));
            writeFile(file(), "57\n");
            ASSERT_EQ(0, chown(file().c_str(), player, group));
            ASSERT_EQ(0, chmod(file().c_str(), c.fileMode));
            ASSERT_EQ(0, chown(stateDir().c_str(), player, group));
            ASSERT_EQ(0, chmod(stateDir().c_str(), c.directoryMode));
        }
        ASSERT_EQ(0, chown(state.c_str(), player, group));
        ASSERT_EQ(0, chmod(state.c_str(), c.stateMode));
        const BestScore best(file());
        const int faults = runInChild([&] {
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(group, group, group) != 0 ||
                                   setresuid(player, player, player) != 0))
                return 8;
            std::string checkedWhy;
            std::string savedWhy;
            int after = -2;
            const int checked = best.check(checkedWhy);
            const int result = best.record(99, after, savedWhy);
            std::ofstream(reasons) << checkedWhy << "\n" << savedWhy;
            return (checked == -1 ? 0 : 1) | (result == BEST_NOT_SAVED ? 0 : 2);
        });
        EXPECT_EQ(0, faults) << c.name << " (1: a save promised, 2: not refused, 8: no player)";
        EXPECT_EQ(c.checked + "\n" + c.saved, readFile(reasons)) << c.name;
        chmod(state.c_str(), 0700);
        if (c.directoryMode != 0) {
            chmod(stateDir().c_str(), 0700);
            chmod(file().c_str(), 0600);
            EXPECT_EQ("57\n", readFile(file())) << c.name << ": the best was written over";
        }
    }
}

// At a file size limit the new best goes out in part, or not at all: the
// reason is what the write met, not what an earlier call left in errno, and
// the stored best stays, as does the one record reports.
TEST_F(BestScoreTest, AWriteCutShortByTheFileSizeLimitSaysSoAndKeepsTheBest) {
    BestScore best(file());
    int after = -2;
    std::string why;
    ASSERT_EQ(BEST_NEW, best.record(10, after, why)) << why;
    const std::string reasonFile = dir.path() + "/why";
    for (const long long limit : {0LL, 1LL, 2LL}) {
        const int status = runInChild([&] {
            const int limited = limitFileSize(limit, (dir.path() + "/stderr").c_str());
            if (limited != 0)
                return limited;
            int kept = -2;
            std::string reason;
            const int result = best.record(123, kept, reason);
            liftFileSizeLimit();
            writeFile(reasonFile, reason);
            return (result == BEST_NOT_SAVED ? 0 : 1) | (kept == 10 ? 0 : 2);
        });
        EXPECT_EQ(0, status) << "limit " << limit << " (1: saved, 2: not the stored best reported)";
        EXPECT_EQ("cannot write best-score: File too large", readFile(reasonFile)) << "limit " << limit;
        EXPECT_EQ("10\n", readFile(file())) << "limit " << limit;
        EXPECT_NE(0, access((stateDir() + "/.best-score.new").c_str(), F_OK)) << "limit " << limit;
    }
}

namespace {

// A body that fills a small file system of its own under dir, seen by this
// child alone, so that nothing is left mounted when it ends. 9: no such
// file system can be had here (it takes root).
int onAFullFileSystem(const std::string &dir, const std::function<int()> &body) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        return 9;
    if (system(("mkdir -p '" + dir + "/quillmere' && echo 10 > '" + dir + "/quillmere/best-score'").c_str()) != 0)
        return 10;
    const int fill = open((dir + "/fill").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'x');
    while (fill >= 0 && write(fill, block.data(), block.size()) > 0) {
    }
    if (fill >= 0)
        close(fill);
    return body();
}

} // namespace

// Asked at the game's end, the check meets what the save right after it
// would: where it refuses, the save fails too; a size limit exactly as long
// as the file is no refusal.
TEST_F(BestScoreTest, TheCheckBeforeASaveRefusesWhatTheSaveWouldMeetWithTheReason) {
    ASSERT_EQ(0, system(("mkdir -p '" + stateDir() + "' && echo 10 > '" + file() + "'").c_str()));
    BestScore best(file());
    best.setLockWait(50);
    const std::string reasons = dir.path() + "/why";
    // Each case's body: the check's reason, a tab, and whether the save failed.
    const auto checkThenSave = [&] {
        std::string why;
        const int checked = best.checkNow(123, why);
        int after = -2;
        std::string unused;
        const int saved = best.record(123, after, unused);
        liftFileSizeLimit();
        writeFile(reasons, (checked == 0 ? "promised" : why) + "\t" + (saved == BEST_NEW ? "saved" : "not saved"));
        return 0;
    };
    const struct {
        const char *name;
        std::function<int()> body;
        std::string said;
    } cases[] = {
        {"a limit of two bytes", [&] { return limitFileSize(2, "/dev/null") || checkThenSave(); },
         "files may not grow past 2 bytes\tnot saved"},
        {"a limit just as long as \"123\\n\"", [&] { return limitFileSize(4, "/dev/null") || checkThenSave(); },
         "promised\tsaved"},
        {"a lock held by another process",
         [&] {
             HeldLock held(stateDir());
             return held.isHeld() ? checkThenSave() : 12;
         },
         stateDir() + " is locked by another process\tnot saved"},
        {"a full file system", [&] { return onAFullFileSystem(dir.path() + "/state", checkThenSave); },
         "no room is left on the file system of " + stateDir() + "\tnot saved"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(0, system(("echo 10 > '" + file() + "' && rm -f '" + reasons + "'").c_str()));
        const int status = runInChild(c.body);
        if (status == 9) {
            std::cout << "[  SKIPPED ] " << c.name << ": no file system of its own can be mounted here\n";
            continue;
        }
        ASSERT_EQ(0, status) << c.name;
        EXPECT_EQ(c.said, readFile(reasons)) << c.name;
    }
}
