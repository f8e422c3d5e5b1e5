// The system's only diagnostic channel: time-stamped records in "quillmere.log".
#ifndef QUILLMERE_LOGMANAGER_H
#define QUILLMERE_LOGMANAGER_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "LogRecordFormatter.h"
#include "Manager.h"

class LogManager : public Manager {
public:
    static LogManager &getInstance();

    using Manager::startUp;
    // 0, or -1 when "quillmere.log" is something planted there (a link, a
    // FIFO, a directory, a file with another name); getRefusal says which.
    // A log that merely cannot be created leaves the run without one, and 0.
    int startUp(bool flush);
    void shutDown() override;

    int writeLog(const char *format, ...) __attribute__((format(printf, 2, 3)));
    char *getTimeString();

    bool isOpen() const;

    // Why the last start-up refused the log; empty when it did not.
    const std::string &getRefusal() const;
    // Why the log stopped before the run's end (a write that failed); empty
    // while it is whole.
    const std::string &getCutShort() const;
    // Says on stderr, once, why the log was cut short, if it was; at exit
    // too, where a run ended by a signal never gets.
    void reportCutShort();

    // Once "quillmere.log" holds this many bytes, the next record renames it
    // to "quillmere.log.1" and starts a fresh file; tests lower it.
    static constexpr int64_t ROTATE_AT_BYTES = int64_t(32) << 20;
    void setRotateAt(int64_t bytes);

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
    int64_t rotateAt;
    int64_t fileBytes;
    // Cleared for the rest of the run by a rotation that failed.
    bool rotating;
    // The length of the stamp getTimeString last formatted.
    size_t stampLength;
    LogRecordFormatter formatter;
    std::string refusal;
    std::string cutShort;
    bool cutShortReported;

    void rotate();
    void stopRotating(const char *what, int error);
    void cutOff(int error);
    int finishRecord(size_t written);
};

#endif
