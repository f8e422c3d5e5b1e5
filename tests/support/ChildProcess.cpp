// Forks, runs the body and waits for it, within a patience meant for hangs;
// and the file-size limit a child sets on itself.
#include "ChildProcess.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int waitStatusInChild(const std::function<int()> &body, int patienceSeconds) {
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
        _exit(body());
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
    const rlimit size = {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    return setrlimit(RLIMIT_FSIZE, &size) == 0 ? 0 : 11;
}
