// A slow line for end-to-end tests: runs a program on a pseudo-terminal of
// its own and copies the program's output to this process's terminal at a
// set number of bytes a second, keys the other way at once. Like a real
// serial line it holds only a few bytes in its transmitter and stops the
// program's output (as flow control would) while they are sent, so the
// program sees a line that does not take more.
//
// With --reader it is instead a slow reader on a fast line: it takes the
// program's output only at the set rate and never stops it, so what the
// program writes waits in the pseudo-terminal, seconds of it, and the line
// always looks ready to take more.
//
//   slow_line [--reader] BYTES_A_SECOND PID_FILE PROGRAM [ARGUMENT...]
//
// The program's process id goes to PID_FILE; the exit status is the
// program's, 128 + n if a signal ended it.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// What the transmitter holds before it stops the program's output.
const size_t kTransmitter = 64;
const int kTickMs = 10;

termios original;
bool rawSet = false;

void restoreOwnTerminal() {
    if (rawSet)
        tcsetattr(STDIN_FILENO, TCSANOW, &original);
}

long long nowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

int statusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

pid_t startProgram(int slave, char **argv) {
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    close(slave);
    execvp(argv[0], argv);
    perror(argv[0]);
    _exit(127);
}

} // namespace

int main(int argc, char **argv) {
    const bool reader = argc > 1 && std::string(argv[1]) == "--reader";
    if (reader) {
        argc--;
        argv++;
    }
    if (argc < 4) {
        fprintf(stderr, "usage: slow_line [--reader] BYTES_A_SECOND PID_FILE PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const double rate = atof(argv[1]);
    winsize size = {};
    ioctl(STDIN_FILENO, TIOCGWINSZ, &size);
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        perror("openpty");
        return 2;
    }
    if (tcgetattr(STDIN_FILENO, &original) == 0) {
        termios raw = original;
        cfmakeraw(&raw);
        rawSet = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
    atexit(restoreOwnTerminal);
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    signal(SIGTSTP, SIG_IGN);

    const pid_t program = startProgram(slave, argv + 3);
    FILE *pidFile = fopen(argv[2], "w");
    if (pidFile != nullptr) {
        fprintf(pidFile, "%d\n", static_cast<int>(program));
        fclose(pidFile);
    }

    std::string queue;
    bool stopped = false;
    bool programOpen = true;
    double credit = 0;
    long long last = nowNs();
    int status = 0;
    bool ended = false;
    // Once the program has ended, what it sent last still goes out.
    while (!ended || !queue.empty()) {
        // A slow reader leaves the output where it is until it may send more.
        const bool reading = programOpen && (!reader || credit >= 1);
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {reading ? master : -1, POLLIN, 0}};
        poll(fds, 2, kTickMs);
        const long long now = nowNs();
        credit += rate * (now - last) / 1e9;
        last = now;
        char chunk[4096];
        const size_t room = reader ? std::min(sizeof chunk, static_cast<size_t>(credit)) : sizeof chunk;
        if ((fds[0].revents & POLLIN) != 0) {
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got > 0 && write(master, chunk, got) != got)
                break;
        }
        if ((fds[1].revents & (POLLIN | POLLHUP)) != 0) {
            const ssize_t got = read(master, chunk, room);
            if (got > 0)
                queue.append(chunk, got);
            else if (got < 0 && errno != EAGAIN && errno != EINTR)
                programOpen = false;
        }
        const size_t sendable = static_cast<size_t>(credit);
        if (sendable > 0 && !queue.empty()) {
            const size_t count = sendable < queue.size() ? sendable : queue.size();
            const ssize_t sent = write(STDOUT_FILENO, queue.data(), count);
            if (sent > 0) {
                queue.erase(0, sent);
                credit -= sent;
            }
        }
        // An idle line does not save up a burst; a reader that waited for its
        // credit was not idle.
        const bool idle = !reader || (reading && (fds[1].revents & POLLIN) == 0);
        if (idle && queue.empty() && credit > 1)
            credit = 1;
        const bool full = !reader && queue.size() > kTransmitter;
        if (full != stopped && tcflow(slave, full ? TCOOFF : TCOON) == 0)
            stopped = full;
        if (!ended && waitpid(program, &status, WNOHANG) == program)
            ended = true;
    }
    return statusOf(status);
}
