// The system's only diagnostic channel: time-stamped records in "quillmere.log".
#ifndef QUILLMERE_LOGMANAGER_H
#define QUILLMERE_LOGMANAGER_H

#include <cstdio>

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

private:
    LogManager();
    LogManager(const LogManager &) = delete;
    LogManager &operator=(const LogManager &) = delete;

    bool flushEachWrite;
    FILE *logFile;
};

#endif
