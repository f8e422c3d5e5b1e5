// Runs a program with the fault seam preloaded, on a pseudo-terminal of its
// own, in a fresh directory, and collects everything a promise is judged by:
// how it ended, what it said on stderr and to its terminal, the terminal's
// modes before and after, and the calls the seam counted and failed.
#ifndef QUILLMERE_FAULTRUN_H
#define QUILLMERE_FAULTRUN_H

#include <map>
#include <string>
#include <vector>

#include <termios.h>

// Which call fails: the nth of its name (counted from 1), or that one and
// every later one. An empty name fails nothing and only counts.
struct FaultPlan {
    std::string call;
    long nth = 0;
    bool persistent = false;
    std::string text() const;
};

struct FaultOutcome {
    bool exited = false;
    int status = -1;
    int signal = 0;
    bool hung = false;
    std::string terminal;
    std::string errors;
    termios before{};
    termios after{};
    std::map<std::string, long> calls;
    std::map<std::string, long> injected;

    // How it ended, for messages.
    std::string ending() const;
    bool modesRestored() const;
};

// One directory for the runs of a test, removed with it. As root, the
// programs run as nobody in it: root's privileges would override the very
// permissions whose failures are under test.
class FaultRunner {
public:
    FaultRunner();
    ~FaultRunner();
    FaultRunner(const FaultRunner &) = delete;
    FaultRunner &operator=(const FaultRunner &) = delete;

    // A copy of the program where any user can run it: a clone may lie in
    // a private home. Its path, to run.
    std::string installed(const std::string &program) const;
    // The program's working directory; XDG_STATE_HOME is its "state".
    std::string workDir() const;
    // Empties the working directory, for the next run to start afresh.
    void clear() const;
    // A file under the working directory, made as the program's user would.
    void plant(const std::string &relative, const std::string &text) const;
    // A directory there, and those above it, made as plant makes them.
    void plantDirectory(const std::string &relative) const;
    // The file's bytes, or "<absent>".
    std::string read(const std::string &relative) const;

    // Runs argv (a path, then its arguments) with the seam; typed is in the
    // terminal's input before it starts.
    FaultOutcome run(const std::vector<std::string> &argv, const FaultPlan &plan, const std::string &typed = "") const;

private:
    std::string root;
    bool dropPrivileges;
    std::string seam;
    std::string leakOptions;
};

// Whether text is a sequence of whole log records, each "Message: ", its
// text (line feeds allowed), a time stamp and CR LF; why names the first
// that is not.
bool wholeRecords(const std::string &text, std::string &why);

#endif
