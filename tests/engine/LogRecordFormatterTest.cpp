// The log record formatter against vsnprintf: the formats it builds in place
// and every kind of format it leaves to vsnprintf give the same bytes.
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Event.h"
#include "LogRecordFormatter.h"

namespace {

const char *const kStamp = "LOG_TIME:12:34:56";

// As the log manager builds a record: in place, and if that is refused,
// again from the start with vsnprintf.
std::string buildRecord(LogRecordFormatter &formatter, const char *stamp, const char *format, va_list args) {
    va_list attempt;
    va_copy(attempt, args);
    const bool inPlace = formatter.buildInPlace(stamp, format, attempt);
    va_end(attempt);
    if (!inPlace)
        formatter.buildWithVsnprintf(stamp, format, args);
    EXPECT_EQ(formatter.usedFallback(), !inPlace);
    return std::string(formatter.data(), formatter.size());
}

// Builds one record from a row's format and arguments, and the record that
// vsnprintf makes of the same, so that a row states its case only once.
struct Check {
    const char *row;
    bool wantFallback;

    void operator()(const char *format, ...) const {
        LogRecordFormatter formatter;
        va_list args;
        va_start(args, format);
        const std::string built = buildRecord(formatter, kStamp, format, args);
        va_end(args);
        char text[2048];
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        const std::string expected = std::string("Message: ") + text + kStamp + "\r\n";
        EXPECT_EQ(built, expected) << row;
        EXPECT_EQ(formatter.usedFallback(), wantFallback) << row;
    }
};

// A record of exactly `total` bytes, its text all 'x'.
std::string textForRecordOf(size_t total) {
    return std::string(total - std::string("Message: ").size() - std::string(kStamp).size() - 2, 'x');
}

} // namespace

TEST(LogRecordFormatter, MatchesVsnprintfInPlaceAndInEveryFallback) {
    const std::string fits = textForRecordOf(LogRecordFormatter::ROOM);
    const std::string overflows = textForRecordOf(LogRecordFormatter::ROOM + 1);
    const std::string huge(1500, 'y');
    struct Row {
        const char *name;
        bool fallback;
        std::function<void(const Check &)> run;
    };
    const Row rows[] = {
        {"plain text", false, [](const Check &c) { c("update member"); }},
        {"empty string", false, [](const Check &c) { c("%s", ""); }},
        {"zero", false, [](const Check &c) { c("deletion member %d", 0); }},
        {"negatives", false, [](const Check &c) { c("X = %d,Y = %d", -1, -30); }},
        {"int limits", false, [](const Check &c) { c("%d %d", INT_MIN, INT_MAX); }},
        {"registry record", false, [](const Check &c) { c("event#%d, event_name is %s, obj#%d, ", 0, STEP_EVENT.c_str(), 1); }},
        {"record exactly the room", false, [&](const Check &c) { c("%s", fits.c_str()); }},
        {"record one byte over the room", true, [&](const Check &c) { c("%s", overflows.c_str()); }},
        {"format far over the room", true, [&](const Check &c) { c(huge.c_str()); }},
        {"a width", true, [](const Check &c) { c("[%5d]", 42); }},
        {"a percent sign", true, [](const Check &c) { c("100%% done"); }},
        {"a null string", true, [](const Check &c) { c("name %s.", static_cast<const char *>(nullptr)); }},
        {"other conversions", true, [](const Check &c) { c("%x %c %u", 255, 'q', 7u); }},
        {"a width after a bare conversion", true, [](const Check &c) { c("%d then %5s", 3, "ab"); }},
    };
    for (const Row &row : rows)
        row.run(Check{row.name, row.fallback});
}

// The record of one build must not leak into the next, whichever path each took.
TEST(LogRecordFormatter, EachBuildReplacesTheLastAcrossBothPaths) {
    LogRecordFormatter formatter;
    auto build = [&formatter](const char *format, ...) {
        va_list args;
        va_start(args, format);
        const std::string built = buildRecord(formatter, "S", format, args);
        va_end(args);
        return built;
    };
    EXPECT_EQ(build("long %s", std::string(600, 'z').c_str()), "Message: long " + std::string(600, 'z') + "S\r\n");
    EXPECT_EQ(build("short %d", 1), "Message: short 1S\r\n");
    EXPECT_EQ(build("%%"), "Message: %S\r\n");
    EXPECT_EQ(build("x"), "Message: xS\r\n");
}
