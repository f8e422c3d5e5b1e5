// Forks the program onto a pseudo-terminal with the seam preloaded, waits
// for it within a patience meant for hangs, and reads back what it left.
#include "FaultRun.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileText.h"

// Each run gives a program a fresh pseudo-terminal, a rebuilt environment and a fault plan, then
// gathers what it showed and left behind into one FaultOutcome. The runner's directory under /tmp
// holds program copies in bin, the program's working directory in work, and the stderr and counts
// files beside them. Files in work outlast a run, so a later run meets them unless clear() comes
// between. The record check at the end stands apart and works on text alone.
extern char **environ;

namespace fs = std::filesystem;

static const uid_t kNobody = 65534;
static const gid_t kNoGroup = 65534;
static const int kPatienceSeconds = 20;

// A call "write" with nth 3 gives "write:3", or "write:3+" when persistent. The same text is
// handed to the seam in QUILLMERE_FAULT, so its form is more than a message.
std::string FaultPlan::text() const {
    if (call.empty())
        return "no call failing";
    return call + ":" + std::to_string(nth) + (persistent ? "+" : "");
}

// The hang is tested first because run() kills a hung program, which would otherwise be described
// as an ordinary death by signal.
std::string FaultOutcome::ending() const {
    if (hung)
        return "still running after " + std::to_string(kPatienceSeconds) + " s";
    if (!exited)
        return "killed by signal " + std::to_string(signal);
    return "exit status " + std::to_string(status);
}

// Compared field by field, since a memcmp of the whole termios would also compare padding and the
// line speeds.
bool FaultOutcome::modesRestored() const {
    return before.c_iflag == after.c_iflag && before.c_oflag == after.c_oflag && before.c_lflag == after.c_lflag &&
           before.c_cflag == after.c_cflag && memcmp(before.c_cc, after.c_cc, sizeof before.c_cc) == 0;
}

// The leak checker's suppressions are copied with the programs, for the
// same reason.
FaultRunner::FaultRunner() : dropPrivileges(geteuid() == 0) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/quillmere-faults-XXXXXX";
    root = mkdtemp(name) != nullptr ? name : "";
    fs::create_directory(root + "/bin");
    clear();
    seam = installed(QUILLMERE_FAULT_SEAM);
    const char *leaks = getenv("LSAN_OPTIONS");
    leakOptions = leaks != nullptr ? leaks : "";
    const std::string key = "suppressions=";
    const size_t at = leakOptions.find(key);
    if (at == std::string::npos)
        return;
    const size_t end = leakOptions.find(':', at);
    // In "suppressions=/a/leaks.supp:x=1" the key is 13 long and the colon is at 26, so 13
    // characters are taken. With no colon, npos as the count takes the rest.
    const std::string file = leakOptions.substr(at + key.size(), end == std::string::npos ? end : end - at - key.size());
    leakOptions.replace(at + key.size(), file.size(), installed(file));
}

// Only the file name is kept, so two programs of the same name from different directories would
// share one copy.
std::string FaultRunner::installed(const std::string &program) const {
    const std::string copy = root + "/bin/" + fs::path(program).filename().string();
    std::error_code failed;
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing, failed);
    chmod(copy.c_str(), 0755);
    return copy;
}

FaultRunner::~FaultRunner() {
    std::error_code ignored;
    // The prefix test keeps the recursive removal away from an empty root, which is what a failed
    // mkdtemp leaves.
    if (root.rfind("/tmp/quillmere-faults-", 0) == 0)
        fs::remove_all(root, ignored);
}

std::string FaultRunner::workDir() const { return root + "/work"; }

static void giveAway(const std::string &path, bool dropPrivileges) {
    if (dropPrivileges && chown(path.c_str(), kNobody, kNoGroup) != 0)
        perror(path.c_str());
}

void FaultRunner::clear() const {
    std::error_code ignored;
    fs::remove_all(workDir(), ignored);
    fs::create_directories(workDir());
    // mkdtemp makes a directory only its owner can enter; the program may run as another user and
    // must reach bin and work through it.
    chmod(root.c_str(), 0755);
    giveAway(root, dropPrivileges);
    giveAway(workDir(), dropPrivileges);
}

// Goes one component at a time so that every level changes owner: "a/b" hands over work/a and then
// work/a/b. A level that already exists is accepted.
void FaultRunner::plantDirectory(const std::string &relative) const {
    fs::path made = workDir();
    for (const fs::path &part : fs::path(relative)) {
        made /= part;
        fs::create_directory(made);
        giveAway(made.string(), dropPrivileges);
    }
}

void FaultRunner::plant(const std::string &relative, const std::string &text) const {
    const fs::path file = fs::path(workDir()) / relative;
    plantDirectory(fs::relative(file.parent_path(), workDir()).string());
    writeFile(file.string(), text);
    giveAway(file.string(), dropPrivileges);
}

std::string FaultRunner::read(const std::string &relative) const {
    const std::string file = workDir() + "/" + relative;
    // symlink_status does not follow links, so a dangling link counts as present. The marker also
    // tells a missing file from an empty one.
    if (!fs::exists(fs::symlink_status(file)))
        return "<absent>";
    return readFile(file);
}

// The test's own environment, less the game's own settings and anything of
// an earlier seam, with the seam, its plan and the run's own state directory.
static std::vector<std::string> environmentFor(const FaultPlan &plan, const std::string &root,
                                               const std::string &work, const std::string &seam,
                                               const std::string &leakOptions) {
    std::vector<std::string> result;
    for (char **entry = environ; *entry != nullptr; entry++) {
        const std::string text = *entry;
        // Whatever is set again below has to be dropped here, or the program would get two entries
        // of one name.
        if (text.rfind("QUILLMERE_", 0) != 0 && text.rfind("LD_PRELOAD=", 0) != 0 &&
            text.rfind("TERM=", 0) != 0 && text.rfind("XDG_STATE_HOME=", 0) != 0 &&
            text.rfind("HOME=", 0) != 0 && text.rfind("ASAN_OPTIONS=", 0) != 0 &&
            text.rfind("LSAN_OPTIONS=", 0) != 0)
            result.push_back(text);
    }
    result.push_back("LD_PRELOAD=" + seam);
    if (!leakOptions.empty())
        result.push_back("LSAN_OPTIONS=" + leakOptions);
    result.push_back("QUILLMERE_FAULT_COUNTS=" + root + "/counts");
    // Without a failing call the variable is left out, so the words "no call failing" never reach
    // the seam.
    if (!plan.call.empty())
        result.push_back("QUILLMERE_FAULT=" + plan.text());
    result.push_back("TERM=xterm-256color");
    result.push_back("HOME=" + work);
    result.push_back("XDG_STATE_HOME=" + work + "/state");
    // A sanitizer's runtime would otherwise insist on coming first of all.
    const char *asan = getenv("ASAN_OPTIONS");
    result.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                     "verify_asan_link_order=0");
    return result;
}

[[noreturn]] static void startChild(int slave, const std::vector<std::string> &argv,
                                    const std::vector<std::string> &environment, const std::string &root,
                                    const std::string &work, bool dropPrivileges) {
    // Only a session leader can take a controlling terminal, so setsid comes before TIOCSCTTY.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    // Opened before privileges are dropped, and kept off the terminal so that diagnostics do not
    // mix with the screen output.
    const int errors = open((root + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (dup2(slave, 0) < 0 || dup2(slave, 1) < 0 || errors < 0 || dup2(errors, 2) < 0 || chdir(work.c_str()) != 0)
        _exit(126);
    // The user id goes last: once it is given up, the process may no longer change its groups.
    // Status 126 means the setup failed, 127 that the program could not be executed.
    if (dropPrivileges && (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0))
        _exit(126);
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char *> env;
    for (const std::string &entry : environment)
        env.push_back(const_cast<char *>(entry.c_str()));
    env.push_back(nullptr);
    // execve searches no PATH, and the directory has already changed, so a relative program name
    // would be looked up from work.
    execve(args[0], args.data(), env.data());
    _exit(127);
}

// Waits up to waitMs for the first bytes only; after that it takes what is ready and returns as
// soon as nothing is.
static void drain(int master, std::string &into, int waitMs) {
    char chunk[4096];
    pollfd ready = {master, POLLIN, 0};
    while (poll(&ready, 1, waitMs) > 0 && (ready.revents & POLLIN) != 0) {
        const ssize_t got = ::read(master, chunk, sizeof chunk);
        if (got <= 0)
            return;
        into.append(chunk, static_cast<size_t>(got));
        waitMs = 0;
    }
}

// A line "write 7" sets calls["write"] to 7, and "injected write 1" sets injected["write"] to 1.
// Zero calls are left out, while an injected count is kept even at zero.
static void readCounts(const std::string &file, FaultOutcome &outcome) {
    std::istringstream lines(readFile(file));
    std::string first;
    while (lines >> first) {
        std::string name = first;
        long count = 0;
        if (first == "injected") {
            lines >> name >> count;
            outcome.injected[name] = count;
        } else {
            lines >> count;
            if (count > 0)
                outcome.calls[name] = count;
        }
    }
}

FaultOutcome FaultRunner::run(const std::vector<std::string> &argv, const FaultPlan &plan,
                              const std::string &typed) const {
    FaultOutcome outcome;
    int master = -1;
    int slave = -1;
    winsize size = {24, 80, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        return outcome;
    // The executed program must not inherit the master side, or it would itself hold its
    // terminal's other end open.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    tcgetattr(slave, &outcome.before);
    if (!typed.empty() && ::write(master, typed.data(), typed.size()) < 0)
        perror("typing ahead");
    // A program that dies before writing its counts would otherwise be credited with those of the
    // previous run.
    unlink((root + "/counts").c_str());
    const std::vector<std::string> environment = environmentFor(plan, root, workDir(), seam, leakOptions);
    const pid_t child = fork();
    if (child == 0)
        startChild(slave, argv, environment, root, workDir(), dropPrivileges);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kPatienceSeconds);
    int status = 0;
    // waitpid gives 0 while the child runs. After a kill the child is already reaped, so the next
    // call gives -1 and ends the loop with status unchanged.
    while (child > 0 && waitpid(child, &status, WNOHANG) == 0) {
        // Read as it comes, so that a full terminal never holds the program up.
        drain(master, outcome.terminal, 5);
        if (std::chrono::steady_clock::now() > giveUp) {
            outcome.hung = true;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
    }
    // Takes output written between the last drain and the exit. The parent's slave is still open,
    // which also lets the final modes be read.
    drain(master, outcome.terminal, 0);
    tcgetattr(slave, &outcome.after);
    close(slave);
    close(master);
    outcome.exited = child > 0 && !outcome.hung && WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.errors = readFile(root + "/stderr");
    readCounts(root + "/counts", outcome);
    return outcome;
}

// A record runs to its first CR, which ends the time stamp and comes before
// its LF; a line feed inside the message is the message's own.
static bool wholeStamp(const std::string &text, size_t cr) {
    // A small d stands for any digit; every other character must match exactly. The length leaves
    // out the closing NUL.
    static const char kStamp[] = "LOG_TIME:dd:dd:dd";
    const size_t length = sizeof kStamp - 1;
    // A text that ends right after the CR is torn too, since its LF is absent.
    if (cr < length || cr + 1 >= text.size() || text[cr + 1] != '\n')
        return false;
    for (size_t i = 0; i < length; i++) {
        const char c = text[cr - length + i];
        if (kStamp[i] == 'd' ? (c < '0' || c > '9') : c != kStamp[i])
            return false;
    }
    return true;
}

// Empty text passes. On failure, why gives the offset where the torn record starts and at most 60
// bytes from there; on success it is left alone.
bool wholeRecords(const std::string &text, std::string &why) {
    static const std::string kStart = "Message: ";
    size_t at = 0;
    while (at < text.size()) {
        const size_t cr = text.find('\r', at);
        if (text.compare(at, kStart.size(), kStart) != 0 || cr == std::string::npos || !wholeStamp(text, cr) ||
            cr < at + kStart.size()) {
            why = "torn at byte " + std::to_string(at) + ": '" + text.substr(at, 60) + "'";
            return false;
        }
        // Steps over CR and LF: "Message: hi LOG_TIME:12:34:56" puts the CR at 29, so the next
        // record starts at 31.
        at = cr + 2;
    }
    return true;
}
