// A fixture with the log open in a fresh working directory, flushed after
// every record, and a mark from which a test reads only the newer records.
#ifndef QUILLMERE_LOGFIXTURE_H
#define QUILLMERE_LOGFIXTURE_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogManager.h"
#include "LogRecords.h"
#include "TestTerminal.h"

class LogFixture : public ::testing::Test {
protected:
    void SetUp() override { LogManager::getInstance().startUp(true); }
    void mark() { seen = records().size(); }
    // The log's messages so far, and those since the last mark.
    std::vector<std::string> records() const { return logMessages(dir.readLog()); }
    std::vector<std::string> recordsSinceMark() const {
        const std::vector<std::string> all = records();
        return std::vector<std::string>(all.begin() + static_cast<long>(seen), all.end());
    }

    TempWorkDir dir;
    size_t seen = 0;
};

#endif
