// A pseudo-terminal for screen tests, drained in the background so that a
// refresh never blocks on a full terminal buffer.
#include "TestTerminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "GraphicsManager.h"
#include "InputManager.h"

// Streams that are no terminal and need no descriptor, for the graphics
// manager to refuse when no pseudo-terminal could be had.
static FILE *noTerminal() {
    static char nothing[1];
    static FILE *stream = fmemopen(nothing, sizeof nothing, "r+");
    return stream;
}

TestTerminal *TestTerminal::given = nullptr;

TestTerminal::TestTerminal(int columns, int rows, const char *term)
    : master(-1), slave(-1), slaveOut(nullptr), slaveIn(nullptr), running(true) {
    winsize size = {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master, &slave, nullptr, nullptr, &size) == 0) {
        slaveOut = fdopen(dup(slave), "w");
        slaveIn = fdopen(dup(slave), "r");
    }
    setenv("TERM", term, 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    // A screen still open on the terminal before would outlive its streams.
    if (given != nullptr)
        GraphicsManager::getInstance().reset();
    given = this;
    if (slaveOut == nullptr || slaveIn == nullptr) {
        ADD_FAILURE() << "no pseudo-terminal for the test: " << strerror(errno);
        GraphicsManager::getInstance().setTerminal(noTerminal(), noTerminal());
        return;
    }
    GraphicsManager::getInstance().setTerminal(slaveOut, slaveIn);
    drainer = std::thread([this] { drain(); });
}

// The screen writes to the terminal until it is freed, and must be drained
// meanwhile; only then do the descriptors go.
TestTerminal::~TestTerminal() {
    if (given == this) {
        GraphicsManager::getInstance().reset();
        given = nullptr;
    }
    running = false;
    if (drainer.joinable())
        drainer.join();
    for (FILE *stream : {slaveOut, slaveIn})
        if (stream != nullptr)
            fclose(stream);
    for (int fd : {slave, master})
        if (fd >= 0)
            close(fd);
}

void TestTerminal::drain() {
    char chunk[4096];
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    while (running) {
        if (read(master, chunk, sizeof chunk) <= 0)
            usleep(1000);
    }
}

bool TestTerminal::startScreen() {
    return slaveOut != nullptr && GraphicsManager::getInstance().startUp() == 0 && InputManager::getInstance().startUp() == 0;
}

// The kernel signals only the terminal's foreground process group, which a
// test is not; the signal is raised here instead.
void TestTerminal::resize(int columns, int rows) const {
    winsize size = {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (ioctl(master, TIOCSWINSZ, &size) != 0)
        ADD_FAILURE() << "could not resize the terminal to " << columns << "x" << rows;
    raise(SIGWINCH);
}

void TestTerminal::type(const std::string &bytes) const {
    if (write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        ADD_FAILURE() << "could not type " << bytes.size() << " bytes at the terminal";
}

int TestTerminal::pendingInput() const {
    int pending = 0;
    if (ioctl(slave, FIONREAD, &pending) != 0)
        ADD_FAILURE() << "could not count the terminal's pending input";
    return pending;
}

termios TestTerminal::modes() const {
    termios modes = {};
    if (tcgetattr(slave, &modes) != 0)
        ADD_FAILURE() << "could not read the terminal's modes";
    return modes;
}

void TestTerminal::stopOutput(bool stop) const {
    if (tcflow(slave, stop ? TCOOFF : TCOON) != 0)
        ADD_FAILURE() << "could not " << (stop ? "stop" : "restart") << " the terminal's output";
}

char TestTerminal::glyphAt(int x, int y) {
    return static_cast<char>(mvwinch(GraphicsManager::getInstance().getBuffer(), y, x) & A_CHARTEXT);
}

int TestTerminal::pairAt(int x, int y) {
    return PAIR_NUMBER(mvwinch(GraphicsManager::getInstance().getBuffer(), y, x) & A_COLOR);
}

bool TestTerminal::boldAt(int x, int y) {
    return (mvwinch(GraphicsManager::getInstance().getBuffer(), y, x) & A_BOLD) != 0;
}

std::string TestTerminal::rowText(int y) {
    std::string text;
    const int width = getmaxx(GraphicsManager::getInstance().getBuffer());
    for (int x = 0; x < width; x++)
        text += glyphAt(x, y);
    return text;
}

TempWorkDir::TempWorkDir() {
    char cwd[4096];
    previous = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "/tmp";
    const char *state = getenv("XDG_STATE_HOME");
    hadState = state != nullptr;
    previousState = hadState ? state : "";
    char name[] = "/tmp/quillmere-test-XXXXXX";
    dir = mkdtemp(name) != nullptr ? name : "/tmp";
    if (chdir(dir.c_str()) != 0)
        dir = previous;
    // The game's best score is read and kept under here, never in the real home.
    setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
    // And the log here, not where the developer keeps the game's.
    const char *logDir = getenv("QUILLMERE_LOG_DIR");
    hadLogDir = logDir != nullptr;
    previousLogDir = hadLogDir ? logDir : "";
    unsetenv("QUILLMERE_LOG_DIR");
}

TempWorkDir::~TempWorkDir() {
    if (hadState)
        setenv("XDG_STATE_HOME", previousState.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    if (hadLogDir)
        setenv("QUILLMERE_LOG_DIR", previousLogDir.c_str(), 1);
    else
        unsetenv("QUILLMERE_LOG_DIR");
    if (chdir(previous.c_str()) != 0 || dir.rfind("/tmp/quillmere-test-", 0) != 0)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::string TempWorkDir::path() const { return dir; }

std::string TempWorkDir::readLog() const {
    std::ifstream in(dir + "/quillmere.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
