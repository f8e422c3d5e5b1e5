// A pseudo-terminal of a fixed size that the graphics manager can open its
// screen on, so that tests draw into the real ncurses window and read it back.
#ifndef QUILLMERE_TESTTERMINAL_H
#define QUILLMERE_TESTTERMINAL_H

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include <curses.h>
#include <termios.h>

class TestTerminal {
public:
    // Opens the pseudo-terminal and hands it to the graphics manager; the
    // screen opens at the manager's next startUp. A newer terminal, or its
    // own end, takes the screen away (the graphics manager is reset); gone,
    // it closes every descriptor it opened.
    TestTerminal(int columns, int rows, const char *term = "xterm-256color");
    ~TestTerminal();

    // Starts the graphics and input managers on the terminal; true on success.
    bool startScreen();

    // Resizes the terminal as a window would: the new size, then SIGWINCH,
    // which ncurses takes in at its next read of a key or refresh.
    void resize(int columns, int rows) const;

    // Sends bytes as if typed at the terminal's keyboard.
    void type(const std::string &bytes) const;
    // The descriptor the game writes to.
    int outputFd() const { return slaveOut != nullptr ? fileno(slaveOut) : -1; }
    // How many typed bytes wait to be read.
    int pendingInput() const;
    // The terminal's current line discipline settings.
    termios modes() const;
    // Stops or restarts the terminal's output, as flow control would.
    void stopOutput(bool stop) const;

    // What the buffer window holds at a cell, before the next swap.
    static char glyphAt(int x, int y);
    static int pairAt(int x, int y);
    static bool boldAt(int x, int y);
    // The row as text, for messages and for comparing whole lines.
    static std::string rowText(int y);

private:
    void drain();

    int master;
    int slave;
    FILE *slaveOut;
    FILE *slaveIn;
    std::atomic<bool> running;
    std::thread drainer;
    // The terminal the graphics manager was handed last, and its screen's.
    static TestTerminal *given;
};

// Runs the test in a fresh temporary working directory, so the log lands
// there, and with XDG_STATE_HOME inside it, so the best score does too;
// both are put back as they were when it goes.
class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    std::string path() const;
    // The whole of quillmere.log as it stands on disk.
    std::string readLog() const;

private:
    std::string dir;
    std::string previous;
    bool hadState;
    std::string previousState;
    bool hadLogDir;
    std::string previousLogDir;
};

#endif
