// The log's lock failing for a reason other than another game holding it:
// this binary's own flock stands in for the C library's and fails on demand.
#include <cerrno>
#include <string>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include "FileText.h"
#include "LogManager.h"
#include "TestTerminal.h"

namespace {
int failWith = 0;
} // namespace

extern "C" int flock(int fd, int operation) {
    if (failWith != 0) {
        errno = failWith;
        return -1;
    }
    using Real = int (*)(int, int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "flock"));
    return real(fd, operation);
}

// Without the lock there is no telling whether another game writes the file,
// so it is left as it was and the run has no log; the end says why.
TEST(LogLock, ALockThatCannotBeTakenLeavesTheLogAloneAndIsSaid) {
    TempWorkDir dir;
    const std::string earlier = "Message: the last runLOG_TIME:01:02:03\r\n";
    writeFile("quillmere.log", earlier);
    failWith = ENOLCK;
    LogManager &log = LogManager::getInstance();
    EXPECT_EQ(0, log.startUp(true));
    log.writeLog("nowhere");
    EXPECT_FALSE(log.isOpen());
    log.shutDown();
    failWith = 0;
    EXPECT_EQ(earlier, readFile("quillmere.log"));
    EXPECT_EQ("no log was written: cannot lock quillmere.log in the working directory: No locks available",
              log.getCutShort());
}
