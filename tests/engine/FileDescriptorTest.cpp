// The descriptor's owner: every way it can end (scope, reset, move, close)
// closes exactly the one it holds, leaves errno alone, and release hands the
// descriptor over still open.
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "FileDescriptor.h"

namespace {

bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// Two ends of a fresh pipe: one to hand to the owner, one to keep as a
// witness that nothing else was closed.
struct Pipe {
    Pipe() { EXPECT_EQ(0, pipe(ends)); }
    ~Pipe() {
        for (int end : ends)
            if (isOpen(end))
                close(end);
    }
    int ends[2];
};

TEST(FileDescriptor, EveryEndClosesTheOneHeldAndKeepsErrno) {
    struct Case {
        const char *name;
        void (*end)(FileDescriptor &owner, FileDescriptor &other);
    };
    const Case cases[] = {
        {"reset", [](FileDescriptor &owner, FileDescriptor &) { owner.reset(); }},
        {"reset to another", [](FileDescriptor &owner, FileDescriptor &other) { owner.reset(other.release()); }},
        {"moved over", [](FileDescriptor &owner, FileDescriptor &other) { owner = std::move(other); }},
        {"moved away, then the new owner goes",
         [](FileDescriptor &owner, FileDescriptor &) { FileDescriptor taken(std::move(owner)); }},
    };
    for (const Case &c : cases) {
        Pipe held, witness;
        int fd = held.ends[0];
        {
            FileDescriptor owner(fd);
            FileDescriptor other(witness.ends[0]);
            errno = ENOSPC;
            c.end(owner, other);
            EXPECT_EQ(ENOSPC, errno) << c.name;
            EXPECT_FALSE(isOpen(fd)) << c.name;
            EXPECT_TRUE(isOpen(witness.ends[0])) << c.name << ": the other descriptor was closed";
            fd = owner.get();
            other.release();
        }
        if (fd >= 0) {
            EXPECT_FALSE(isOpen(fd)) << c.name << ": the new owner did not close what it took";
        }
        EXPECT_TRUE(isOpen(held.ends[1]) && isOpen(witness.ends[1])) << c.name;
    }
}

TEST(FileDescriptor, ScopeExitClosesAndReleaseGivesItUpOpen) {
    Pipe p;
    {
        FileDescriptor owner(p.ends[0]);
        EXPECT_TRUE(owner.isOpen());
        errno = EACCES;
    }
    EXPECT_EQ(EACCES, errno);
    EXPECT_FALSE(isOpen(p.ends[0]));
    int given = -1;
    {
        FileDescriptor owner(p.ends[1]);
        given = owner.release();
        EXPECT_FALSE(owner.isOpen());
        EXPECT_EQ(-1, owner.get());
    }
    EXPECT_EQ(p.ends[1], given);
    EXPECT_TRUE(isOpen(given));
}

TEST(FileDescriptor, CloseSaysHowItWentAndNoneIsNeverClosed) {
    Pipe p;
    FileDescriptor owner(p.ends[0]);
    EXPECT_EQ(0, owner.close());
    EXPECT_FALSE(isOpen(p.ends[0]));
    EXPECT_FALSE(owner.isOpen());
    EXPECT_EQ(0, owner.close()) << "nothing held, nothing to close";
    FileDescriptor none(-5);
    EXPECT_EQ(-1, none.get());
    EXPECT_TRUE(isOpen(p.ends[1]));
}

} // namespace
