// The system's only diagnostic channel: time-stamped records in "quillmere.log".
#ifndef QUILLMERE_LOGMANAGER_H
#define QUILLMERE_LOGMANAGER_H

#include <cstdint>
#include <cstdio>

#include "LogRecordFormatter.h"
#include "Manager.h"

class LogManager : public Manager {
public:
    static LogManager &getInstance();

    using Manager::startUp;
    void startUp(bool flush);
    void shutDown() override;

    int writeLog(const char *format, ...) __attribute__((format(printf, 2, 3)));
    char *getTimeString();

    bool isOpen() const;

    // Once "quillmere.log" holds this many bytes, the next record renames it
    // to "quillmere.log.1" and starts a fresh file; tests lower it.
    static constexpr int64_t ROTATE_AT_BYTES = int64_t(32) << 20;
    void setRotateAt(int64_t bytes);

    // Closes the log and forgets how it was opened and where it rotates, as
    // at start-up.
    void reset();

private:
    LogManager();
    LogManager(const LogManager &) = delete;
    LogManager &operator=(const LogManager &) = delete;

    bool flushEachWrite;
    FILE *logFile;
    int64_t rotateAt;
    int64_t fileBytes;
    // The length of the stamp getTimeString last formatted.
    size_t stampLength;
    LogRecordFormatter formatter;

    void rotate();
    int finishRecord(size_t written);
};

#endif
