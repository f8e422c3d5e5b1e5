// The system's only diagnostic channel: time-stamped records in "quillmere.log".
#ifndef QUILLMERE_LOGMANAGER_H
#define QUILLMERE_LOGMANAGER_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "FileDescriptor.h"
#include "LogRecordFormatter.h"
#include "Manager.h"

class LogManager : public Manager {
public:
    static LogManager &getInstance();

    using Manager::startUp;
    // prepare, then commit at once.
    int startUp(bool flush);
    // Finds, checks and locks the log without changing a byte of it: a start
    // that is refused later leaves the last run's files as they were. The
    // records until commit are held in memory. 0, or -1 when something is
    // planted under the log's name or QUILLMERE_LOG_DIR names no directory;
    // getRefusal says which. A log that merely cannot be had (unwritable
    // directory, held by another game) leaves the run without one, and 0.
    int prepare(bool flush);
    // The start goes ahead: the log is emptied (or made), the older half of
    // an earlier run removed, and the held records written.
    void commit();
    void shutDown() override;

    int writeLog(const char *format, ...) __attribute__((format(printf, 2, 3)));
    char *getTimeString();

    // True while records are taken, held or written.
    bool isOpen() const;

    // Why the last start-up refused the log; empty when it did not.
    const std::string &getRefusal() const;
    // Why this run's log is missing or stopped before the run's end; empty
    // while it is whole.
    const std::string &getCutShort() const;
    // Says on stderr, once, why the log was cut short, if it was; at exit
    // too, where a run ended by a signal never gets.
    void reportCutShort();

    // No file of the log grows past this many bytes: a sixteenth before it,
    // between two records, the file is renamed to "quillmere.log.1" and a
    // fresh one begun. A rotation that fails is tried again every further
    // 64th; one still not done at the bound ends the log there. Tests lower it.
    static constexpr int64_t BOUND_BYTES = int64_t(32) << 20;
    void setBound(int64_t bytes);
    int64_t getBound() const;

    // Closes the log and forgets how it was opened and where it rotates, as
    // at start-up.
    void reset();

private:
    LogManager();
    ~LogManager();
    LogManager(const LogManager &) = delete;
    LogManager &operator=(const LogManager &) = delete;

    bool flushEachWrite;
    FILE *logFile;
    // The directory that holds both files, opened once, so that a rename
    // of it or of the working directory cannot move the log elsewhere.
    FileDescriptor dir;
    // QUILLMERE_LOG_DIR as given; empty for the working directory.
    std::string where;
    // Between prepare and commit: the locked log, or none for one to be made.
    bool holding;
    FileDescriptor held;
    size_t heldBytes;
    int64_t bound;
    int64_t nextRotation;
    int64_t fileBytes;
    // The live file is already named quillmere.log.1: only a fresh one is missing.
    bool liveRenamed;
    bool rotationFailing;
    std::string rotationFailure;
    // The length of the stamp getTimeString last formatted.
    size_t stampLength;
    LogRecordFormatter formatter;
    std::string refusal;
    std::string cutShort;
    bool cutShortReported;

    int openDirectory();
    FileDescriptor lockOrLeave(FileDescriptor fd);
    void rotate();
    bool stillNamed();
    void rotationFailed(const char *what, int error);
    void stopAtBound();
    void cutOff(int error);
    int finishRecord(size_t written, size_t size);
};

#endif
