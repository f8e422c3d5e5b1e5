// The signal handlers only note what arrived; ending with the signal, and
// the signals that must not end the process early, are seen from outside,
// in a child.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "GraphicsManager.h"
#include "InputManager.h"
#include "SignalWatcher.h"

// A shell starts background jobs with SIGINT and SIGQUIT ignored, and the
// watcher rightly leaves an ignored signal alone; the tests that send one
// must start from the default, wherever the binary was started from.
static void catchableFromStart(std::initializer_list<int> numbers) {
    for (int number : numbers)
        signal(number, SIG_DFL);
}

TEST(SignalWatcher, EndingSignalIsNotedAndTheProcessGoesOn) {
    catchableFromStart({SIGTERM});
    SignalWatcher::install();
    raise(SIGTERM);
    EXPECT_EQ(SignalWatcher::endingSignal(), SIGTERM);
}

TEST(SignalWatcher, NothingCaughtLeavesNothingToEndWith) {
    SignalWatcher::install();
    EXPECT_EQ(SignalWatcher::endingSignal(), 0);
    // Returning at all is the point: there is nothing to end with.
    SignalWatcher::endBySignal();
    EXPECT_EQ(SignalWatcher::endingSignal(), 0);
}

TEST(SignalWatcher, SignalIgnoredAtStartStaysIgnored) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before = {};
    sigaction(SIGHUP, &ignore, &before);
    SignalWatcher::install();
    raise(SIGHUP);
    EXPECT_EQ(SignalWatcher::endingSignal(), 0);
    // The later tests, and their children, want the hang-up caught again.
    sigaction(SIGHUP, &before, nullptr);
}

// The watcher installed over what prepare left, number sent: the signal is
// noted, and the process dies of it once the shut-down is done.
static void expectNotedAndEndedBy(int number, const std::function<void()> &prepare) {
    EXPECT_EXIT(
        {
            prepare();
            SignalWatcher::install();
            kill(getpid(), number);
            fprintf(stderr, "noted %d\n", SignalWatcher::endingSignal());
            SignalWatcher::endBySignal();
            leaveChild(0);
        },
        testing::KilledBySignal(number), "noted " + std::to_string(number) + "\n")
        << "signal " << number;
}

// The child says so once it has gone on past the signal, so that a signal
// whose default action ended it at once cannot pass for one ended cleanly.
// Sent as another process would: 32 and 33, which the threads library keeps
// for itself, it sends only as a thread's own.
TEST(SignalWatcherDeathTest, EndsWithTheCaughtSignalAfterTheShutDown) {
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPWR,
                       SIGSTKFLT, SIGXCPU, 32, 33, SIGRTMIN, SIGRTMAX}) {
        expectNotedAndEndedBy(number, [number] { catchableFromStart({number}); });
    }
}

// Two at once: a paste holding ^C and ^\, or a kill on top of a typed ^C.
// Neither may cut the shut-down short, and the first decides the status.
TEST(SignalWatcherDeathTest, SecondEndingSignalOfAnyKindWaitsForTheShutDownOfTheFirst) {
    const struct {
        int first, second;
    } pairs[] = {
        {SIGINT, SIGTERM}, {SIGTERM, SIGHUP}, {SIGQUIT, SIGINT}, {SIGHUP, SIGQUIT},
        {SIGTERM, SIGINT}, {SIGINT, SIGINT},  {SIGUSR1, SIGTERM}, {SIGALRM, SIGHUP},
    };
    for (const auto &pair : pairs) {
        EXPECT_EXIT(
            {
                catchableFromStart({pair.first, pair.second});
                SignalWatcher::install();
                raise(pair.first);
                raise(pair.second);
                fprintf(stderr, "shut down after %d\n", SignalWatcher::endingSignal());
                SignalWatcher::endBySignal();
                leaveChild(0);
            },
            testing::KilledBySignal(pair.first), "shut down after " + std::to_string(pair.first) + "\n")
            << "signal " << pair.first << " then " << pair.second;
    }
}

namespace {

void *waitForCancel(void *) {
    for (;;)
        pause();
}

// Set-uid across threads and cancellation: each signals the other thread
// with one of the two reserved signals and waits for its own handler.
bool threadsLibraryWorks() {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, waitForCancel, nullptr) != 0)
        return false;
    const bool setxid = setgid(getgid()) == 0 && setuid(getuid()) == 0;
    void *result = nullptr;
    const bool cancelled = pthread_cancel(thread) == 0 && pthread_join(thread, &result) == 0;
    return setxid && cancelled && result == PTHREAD_CANCELED;
}

} // namespace

// The threads library's own use of the two signals it keeps is never taken
// for an ending one, whether it began before the watcher was installed or
// after; sent from outside, they end the game once the watcher is installed
// again (as each start-up does).
TEST(SignalWatcherDeathTest, ThreadsLibraryKeepsItsOwnUseOfTheReservedSignals) {
    for (bool usedBefore : {true, false}) {
        const int status = runInChild(
            [&] {
                if (usedBefore && !threadsLibraryWorks())
                    return 10;
                SignalWatcher::install();
                if (!threadsLibraryWorks())
                    return 11;
                if (SignalWatcher::endingSignal() != 0)
                    return 12;
                SignalWatcher::install();
                kill(getpid(), 32);
                kill(getpid(), 33);
                return SignalWatcher::endingSignal() == 32 ? 0 : 13;
            },
            10);
        EXPECT_EQ(status, 0) << (usedBefore ? "used before the watcher" : "used after it");
    }
}

namespace {

// As a threaded program's posix_spawn leaves the two reserved signals in the
// programs it starts (make's, for one), through the kernel's own call, which
// alone takes them.
void ignoreAsSpawnLeavesIt(int number) {
    struct {
        void (*handler)(int);
        unsigned long flags;
        void (*restorer)();
        unsigned long mask;
    } ignore = {SIG_IGN, 0, nullptr, 0};
    syscall(SYS_rt_sigaction, number, &ignore, nullptr, sizeof ignore.mask);
}

} // namespace

// Nobody ignores the reserved signals by choice: found ignored, they are
// taken all the same.
TEST(SignalWatcherDeathTest, ReservedSignalsFoundIgnoredAreTakenAllTheSame) {
    for (int number : {32, 33}) {
        expectNotedAndEndedBy(number, [number] { ignoreAsSpawnLeavesIt(number); });
    }
}

TEST(SignalWatcherDeathTest, BrokenPipeFileSizeLimitAndIoPossibleAreIgnored) {
    for (int number : {SIGPIPE, SIGXFSZ, SIGIO}) {
        EXPECT_EXIT(
            {
                signal(number, SIG_DFL);
                SignalWatcher::install();
                raise(number);
                leaveChild(SignalWatcher::endingSignal() == 0 ? 7 : 8);
            },
            testing::ExitedWithCode(7), "")
            << "signal " << number;
    }
}

TEST(SignalWatcher, TerminalGoneEndsAsAHangUpUnlessASignalCameFirst) {
    catchableFromStart({SIGTERM});
    SignalWatcher::install();
    SignalWatcher::noteHangUp();
    EXPECT_EQ(SignalWatcher::endingSignal(), SIGHUP);
    SignalWatcher::reset();

    raise(SIGTERM);
    SignalWatcher::noteHangUp();
    EXPECT_EQ(SignalWatcher::endingSignal(), SIGTERM);
}

// Under nohup the hang-up signal itself is ignored; the lost terminal still
// ends the game with it.
TEST(SignalWatcherDeathTest, TerminalGoneWithHangUpsIgnoredStillEndsWithAHangUp) {
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_IGN);
            SignalWatcher::install();
            SignalWatcher::noteHangUp();
            SignalWatcher::endBySignal();
            leaveChild(0);
        },
        testing::KilledBySignal(SIGHUP), "");
}

namespace {

// A pseudo-terminal that a child holds as the game's screen would: its
// shell modes handed to the watcher, then raw. The parent reads back what
// the child left on it.
struct HeldTerminal {
    int master = -1;
    int slave = -1;
    termios shell = {};

    HeldTerminal() {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0)
            tcgetattr(slave, &shell);
    }
    ~HeldTerminal() {
        for (int fd : {slave, master})
            if (fd >= 0)
                close(fd);
    }

    // In the child.
    void holdRaw() const {
        SignalWatcher::holdTerminal(slave, shell, "\033[?1049l<left>", nullptr);
        termios raw = shell;
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
    }

    std::string output() const {
        std::string text;
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        char chunk[4096];
        ssize_t got;
        while ((got = read(master, chunk, sizeof chunk)) > 0)
            text.append(chunk, got);
        return text;
    }

    bool backInShellModes() const {
        termios now = {};
        return tcgetattr(slave, &now) == 0 && now.c_lflag == shell.c_lflag && now.c_iflag == shell.c_iflag &&
               now.c_oflag == shell.c_oflag;
    }
};

void noCoreFiles() {
    rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

// The signal the child's own timer sends it after a tenth of a second,
// while it is inside the write.
void signalSelfSoon(int number) {
    sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = number;
    timer_t timer;
    itimerspec soon = {};
    soon.it_value.tv_nsec = 100 * 1000 * 1000;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0 || timer_settime(timer, 0, &soon, nullptr) != 0)
        leaveChild(90);
}

} // namespace

// Raised by a fault or sent by kill: the terminal gets its modes and the
// leave string back, and the process still dies of the signal (with a core
// where allowed). A sanitizer's own handler would decide otherwise, so each
// child starts from the default.
TEST(SignalWatcherDeathTest, CrashGivesTheTerminalBackAndDiesOfTheSignal) {
    const struct {
        const char *what;
        int number;
        std::function<void()> cause;
    } crashes[] = {
        {"a write to an unmapped address", SIGSEGV,
         [] {
             volatile uintptr_t unmapped = 16;
             *reinterpret_cast<volatile int *>(unmapped) = 1;
         }},
        {"abort", SIGABRT, [] { abort(); }},
        {"SEGV sent", SIGSEGV, [] { raise(SIGSEGV); }},
        {"BUS sent", SIGBUS, [] { raise(SIGBUS); }},
        {"FPE sent", SIGFPE, [] { raise(SIGFPE); }},
        {"ILL sent", SIGILL, [] { raise(SIGILL); }},
        {"TRAP sent", SIGTRAP, [] { raise(SIGTRAP); }},
        {"SYS sent", SIGSYS, [] { raise(SIGSYS); }},
    };
    for (const auto &crash : crashes) {
        HeldTerminal terminal;
        ASSERT_GE(terminal.slave, 0);
        const int status = waitStatusInChild(
            [&] {
                noCoreFiles();
                catchableFromStart({crash.number});
                SignalWatcher::install();
                terminal.holdRaw();
                crash.cause();
                return 0;
            },
            10);
        EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == crash.number)
            << crash.what << ": status " << status;
        EXPECT_NE(terminal.output().find("\033[?1049l<left>"), std::string::npos) << crash.what;
        EXPECT_TRUE(terminal.backInShellModes()) << crash.what;
    }
}

// A stopped terminal line, or one nobody reads, must not keep an ending
// signal from ending the game. A write that can finish once the line is
// freed does, and the shut-down follows; one that cannot, even then, is
// given up on and the terminal handed back from the handler.
TEST(SignalWatcherDeathTest, EndingSignalIsNotHeldUpByABlockedRefresh) {
    const struct {
        const char *line;
        bool stopped;
        bool caughtBefore;
        size_t bytes;
        bool shutDownRuns;
    } cases[] = {
        {"stopped by flow control", true, false, 1000, true},
        {"stopped, the signal caught before the refresh began", true, true, 1000, true},
        {"never read, more than it can ever hold", false, false, 1 << 20, false},
    };
    for (const auto &line : cases) {
        HeldTerminal terminal;
        ASSERT_GE(terminal.slave, 0);
        int told[2];
        ASSERT_EQ(pipe(told), 0);
        const int status = waitStatusInChild(
            [&] {
                close(told[0]);
                catchableFromStart({SIGTERM, SIGALRM});
                SignalWatcher::install();
                terminal.holdRaw();
                if (line.stopped)
                    tcflow(terminal.slave, TCOOFF);
                const std::string frame(line.bytes, 'x');
                if (line.caughtBefore)
                    raise(SIGTERM);
                SignalWatcher::beginRefresh();
                if (!line.caughtBefore)
                    signalSelfSoon(SIGTERM);
                size_t done = 0;
                while (done < frame.size()) {
                    const ssize_t wrote = write(terminal.slave, frame.data() + done, frame.size() - done);
                    if (wrote <= 0 && errno != EINTR)
                        break;
                    done += wrote > 0 ? wrote : 0;
                }
                SignalWatcher::endRefresh();
                if (write(told[1], "shut down", 9) != 9)
                    return 91;
                SignalWatcher::endBySignal();
                return 0;
            },
            8);
        close(told[1]);
        char said[16] = {};
        const bool shutDown = read(told[0], said, sizeof said) == 9;
        close(told[0]);
        EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
            << line.line << ": status " << status;
        EXPECT_EQ(shutDown, line.shutDownRuns) << line.line;
        if (!line.shutDownRuns) {
            EXPECT_TRUE(terminal.backInShellModes()) << line.line;
        }
    }
}

namespace {

// Whether a thread of this process sleeps in the kernel ('S'), as one
// blocked in a write does; waits up to five seconds for it.
bool sleepsSoon(pid_t thread) {
    const std::string stat = "/proc/self/task/" + std::to_string(thread) + "/stat";
    const timespec nap = {0, 1000L * 1000};
    for (int i = 0; i < 5000; i++) {
        FILE *file = fopen(stat.c_str(), "r");
        char state = 0;
        const bool read = file != nullptr && fscanf(file, "%*d (%*[^)]) %c", &state) == 1;
        if (file != nullptr)
            fclose(file);
        if (read && state == 'S')
            return true;
        nanosleep(&nap, nullptr);
    }
    return false;
}

} // namespace

// The shell prints a job's notice as the game, killed while stopped, leaves
// from the background: while that write holds the terminal a write that
// does not wait is refused. The leave string waits it out, and is not lost.
TEST(SignalWatcher, LeaveFromTheBackgroundWaitsOutAnotherWriter) {
    HeldTerminal terminal;
    ASSERT_GE(terminal.slave, 0);
    const int result = runInChild(
        [&] {
            terminal.holdRaw();
            // The other writer is held on a stopped line until it is freed.
            tcflow(terminal.slave, TCOOFF);
            std::atomic<pid_t> writer{0};
            std::thread shell([&] {
                writer = gettid();
                const char notice[] = "[1]+  Stopped";
                if (write(terminal.slave, notice, sizeof notice - 1) != sizeof notice - 1)
                    leaveChild(81);
            });
            while (writer == 0)
                sched_yield();
            if (!sleepsSoon(writer))
                leaveChild(80);
            std::thread freer([&] {
                const timespec moment = {0, 50L * 1000 * 1000};
                nanosleep(&moment, nullptr);
                tcflow(terminal.slave, TCOON);
            });
            SignalWatcher::leaveFromBackground();
            shell.join();
            freer.join();
            return 0;
        },
        10);
    EXPECT_EQ(result, 0);
    const std::string output = terminal.output();
    EXPECT_NE(output.find("[1]+  Stopped"), std::string::npos) << output;
    EXPECT_NE(output.find("\033[?1049l<left>"), std::string::npos) << output;
}

namespace {

// A mode the screen turns on and a crash must turn off again.
struct TerminalMode {
    const char *name;
    const char *on;
    const char *off;
};

// As xterm-256color has them.
const TerminalMode kScreenModes[] = {
    {"alternate screen", "\033[?1049h", "\033[?1049l"},
    {"hidden cursor", "\033[?25l", "\033[?25h"},
    {"keypad transmit", "\033[?1h\033=", "\033[?1l\033>"},
    {"mouse reports", "\033[?1006;1000h", "\033[?1006;1000l"},
};

// The real screen and keyboard opened on the terminal, in the child, and a
// frame shown: the screen's output is buffered until then, and a crash
// loses what is still in the buffer.
bool openScreenOn(const HeldTerminal &terminal) {
    setenv("TERM", "xterm-256color", 1);
    GraphicsManager &graphics = GraphicsManager::getInstance();
    graphics.setTerminal(fdopen(dup(terminal.slave), "w"), fdopen(dup(terminal.slave), "r"));
    if (graphics.startUp() != 0 || InputManager::getInstance().startUp() != 0)
        return false;
    graphics.drawString(Position(1, 1), "play", JUSTIFY_LEFT, 2);
    return graphics.swapBuffers() == 0;
}

} // namespace

// What the crash gives back is what the screen took: every mode the start-up
// turned on is off again after its last turning on, the cursor above all.
// The child reads what the screen sent before the crash and passes it on: the
// crash discards what the terminal has not yet delivered.
TEST(SignalWatcherDeathTest, CrashOfTheRealScreenTurnsOffEveryModeItTurnedOn) {
    HeldTerminal terminal;
    ASSERT_GE(terminal.slave, 0);
    int shown[2];
    ASSERT_EQ(pipe(shown), 0);
    const int status = waitStatusInChild(
        [&] {
            close(shown[0]);
            noCoreFiles();
            catchableFromStart({SIGSEGV});
            SignalWatcher::install();
            if (!openScreenOn(terminal))
                return 90;
            // The frame's own text comes last; the terminal hands it over in
            // its own time.
            std::string before;
            for (int tries = 0; before.find("play") == std::string::npos && tries < 500; tries++) {
                pollfd master = {terminal.master, POLLIN, 0};
                poll(&master, 1, 10);
                before += terminal.output();
            }
            if (write(shown[1], before.data(), before.size()) != static_cast<ssize_t>(before.size()))
                return 91;
            close(shown[1]);
            raise(SIGSEGV);
            return 0;
        },
        10);
    close(shown[1]);
    std::string output;
    char chunk[4096];
    ssize_t got;
    while ((got = read(shown[0], chunk, sizeof chunk)) > 0)
        output.append(chunk, got);
    close(shown[0]);
    ASSERT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
    output += terminal.output();
    for (const TerminalMode &mode : kScreenModes) {
        const size_t on = output.rfind(mode.on);
        ASSERT_NE(on, std::string::npos) << mode.name << " never turned on";
        EXPECT_NE(output.find(mode.off, on), std::string::npos) << mode.name << " left on by the crash";
    }
    EXPECT_TRUE(terminal.backInShellModes());
}

// Once the screen is shut down the terminal is the shell's: a crash after
// that writes nothing to it and leaves the modes the shell has set since.
TEST(SignalWatcherDeathTest, CrashAfterTheShutDownLeavesTheTerminalAlone) {
    HeldTerminal terminal;
    ASSERT_GE(terminal.slave, 0);
    const int status = waitStatusInChild(
        [&] {
            noCoreFiles();
            catchableFromStart({SIGSEGV});
            SignalWatcher::install();
            if (!openScreenOn(terminal))
                return 90;
            InputManager::getInstance().shutDown();
            GraphicsManager::getInstance().shutDown();
            termios shell = terminal.shell;
            shell.c_lflag &= ~ECHO;
            tcsetattr(terminal.slave, TCSANOW, &shell);
            if (write(terminal.slave, "<after>", 7) != 7)
                return 91;
            raise(SIGSEGV);
            return 0;
        },
        10);
    ASSERT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
    const std::string output = terminal.output();
    const size_t after = output.find("<after>");
    ASSERT_NE(after, std::string::npos);
    EXPECT_EQ(output.substr(after), "<after>") << "written by the crash";
    termios now = {};
    ASSERT_EQ(tcgetattr(terminal.slave, &now), 0);
    EXPECT_EQ(now.c_lflag & ECHO, 0u) << "the shell's modes were overwritten";
}

// Ctrl-Z and fg: the first thing the resumed game sends is the status
// query, and the terminal answers at once. In the shell's modes still, the
// line would echo the answer onto the shell's screen; the game's modes are
// back before anything is sent.
TEST(SignalWatcherDeathTest, ResumedAfterAStopTheGameModesAreBackBeforeAnythingIsSent) {
    HeldTerminal terminal;
    ASSERT_GE(terminal.slave, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A group of its own under a parent in the same session is not
        // orphaned, so the stop stops, and the parent continues it.
        setpgid(0, 0);
        catchableFromStart({SIGTSTP});
        SignalWatcher::install();
        if (!openScreenOn(terminal))
            leaveChild(90);
        raise(SIGTSTP);
        SignalWatcher::serviceStop();
        termios now = {};
        if (tcgetattr(terminal.slave, &now) != 0)
            leaveChild(91);
        leaveChild((now.c_lflag & (ECHO | ICANON)) == 0 ? 0 : 92);
    }
    int status = 0;
    for (int waited = 0; waited < 1000; waited++) {
        const pid_t seen = waitpid(child, &status, WUNTRACED | WNOHANG);
        if (seen == child && WIFSTOPPED(status))
            kill(child, SIGCONT);
        else if (seen == child)
            break;
        const timespec nap = {0, 10L * 1000 * 1000};
        nanosleep(&nap, nullptr);
        terminal.output();
    }
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the child neither stopped nor ended within ten seconds";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "status " << status << " (92: the shell's echo or line mode still on after the resume)";
}

// A reset forgets a stop and a continue not yet carried out, and puts back
// what an ending signal changed: the stops for terminal access from the
// background, as they were at start (ignored stays ignored).
TEST(SignalWatcherDeathTest, ResetForgetsPendingStopsAndPutsTheBackgroundStopsBack) {
    for (bool ttouIgnoredAtStart : {false, true}) {
        const int status = runInChild(
            [&] {
                // A group of its own under a parent in the same session is not
                // orphaned, so a stop there is not discarded but stops.
                setpgid(0, 0);
                catchableFromStart({SIGTERM, SIGTSTP, SIGTTIN});
                signal(SIGTTOU, ttouIgnoredAtStart ? SIG_IGN : SIG_DFL);
                SignalWatcher::install();
                raise(SIGTSTP);
                raise(SIGCONT);
                raise(SIGTERM);
                struct sigaction ttou = {};
                sigaction(SIGTTOU, nullptr, &ttou);
                if (ttou.sa_handler != SIG_IGN)
                    return 10;
                SignalWatcher::reset();
                // A stop still pending would stop the child here for good.
                SignalWatcher::serviceStop();
                struct sigaction ttin = {};
                sigaction(SIGTTOU, nullptr, &ttou);
                sigaction(SIGTTIN, nullptr, &ttin);
                if (ttin.sa_handler != SIG_DFL)
                    return 11;
                if (ttou.sa_handler != (ttouIgnoredAtStart ? SIG_IGN : SIG_DFL))
                    return 12;
                return SignalWatcher::endingSignal() == 0 ? 0 : 13;
            },
            5);
        EXPECT_EQ(status, 0) << (ttouIgnoredAtStart ? "SIGTTOU ignored at start" : "SIGTTOU at its default");
    }
}
