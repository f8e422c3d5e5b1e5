// Forks, runs the body and waits for it, within a patience meant for hangs;
// and the file-size limit a child sets on itself.
#include "ChildProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// A coverage build's counts are written as the process ends, into files one
// past a limit set for the test's sake would leave torn for every later run.
void liftFileSizeLimit() {
    rlimit size;
    if (getrlimit(RLIMIT_FSIZE, &size) == 0 && size.rlim_cur != size.rlim_max) {
        size.rlim_cur = size.rlim_max;
        setrlimit(RLIMIT_FSIZE, &size);
    }
}

#ifdef QUILLMERE_COVERAGE
extern "C" void __gcov_dump(void);
#endif

void leaveChild(int status) {
#ifdef QUILLMERE_COVERAGE
    liftFileSizeLimit();
    __gcov_dump();
#endif
    _exit(status);
}

int waitStatusInChild(const std::function<int()> &body, int patienceSeconds) {
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
        leaveChild(body());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(patienceSeconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

int runInChild(const std::function<int()> &body, int patienceSeconds) {
    const int status = waitStatusInChild(body, patienceSeconds);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int limitFileSize(long long bytes, const char *stderrFile) {
    if (freopen(stderrFile, "w", stderr) == nullptr)
        return 10;
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit, so that the child can lift it again.
    rlimit size;
    if (getrlimit(RLIMIT_FSIZE, &size) != 0)
        return 11;
    size.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &size) != 0)
        return 11;
#ifdef QUILLMERE_COVERAGE
    // Run before the exit handlers registered earlier, and before the
    // counters are written.
    atexit(liftFileSizeLimit);
#endif
    return 0;
}
