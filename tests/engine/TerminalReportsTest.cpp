// The terminal's reports picked out of the key codes, on times given by the
// test: what each sequence of keys becomes, and when a half report ends.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TerminalReports.h"

namespace {

// Milliseconds a half report may wait. The end is inclusive: a lone Escape is still held at 24 and
// becomes a key at 25.
const int kDelay = 25;

// One key code at a time, each at its time in milliseconds; a negative key
// is an expiry check at that time.
struct Typed {
    int key;
    int64_t atMs;
};

std::string describe(const TerminalReports::Item &item) {
    switch (item.kind) {
    case TerminalReports::KEY:
        return "key " + std::to_string(item.key);
    case TerminalReports::PRESS:
    case TerminalReports::RELEASE:
        return std::string(item.kind == TerminalReports::PRESS ? "press " : "release ") + std::to_string(item.button) +
               " at " + std::to_string(item.x) + "," + std::to_string(item.y);
    case TerminalReports::STATUS:
        return "status";
    }
    return "?";
}

// Going through unsigned char keeps bytes above 127 positive; a negative key would be taken by
// run() as an expiry check.
std::vector<Typed> bytes(const std::string &text, int64_t atMs = 0) {
    std::vector<Typed> typed;
    for (unsigned char c : text)
        typed.push_back({c, atMs});
    return typed;
}

std::vector<Typed> operator+(std::vector<Typed> a, const std::vector<Typed> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Items are drained after each key, since one key can release several: the x of "\033[0x" gives
// back four keys at once. The caller keeps the reports object, so a half report lasts from one run
// to the next.
std::vector<std::string> run(TerminalReports &reports, const std::vector<Typed> &typed) {
    std::vector<std::string> out;
    for (const Typed &t : typed) {
        if (t.key < 0)
            reports.expire(t.atMs);
        else
            reports.take(t.key, t.atMs);
        TerminalReports::Item item;
        while (reports.next(item))
            out.push_back(describe(item));
    }
    return out;
}

std::vector<Typed> expiry(int64_t atMs) { return {{-1, atMs}}; }

TEST(TerminalReports, ReportsArePickedOutAndEverythingElseStaysKeys) {
    const std::string esc = "\033";
    // Extended reports count cells from 1, so 10;6 becomes 9,5, with M for a press and m for a
    // release. In the normal form each value is a byte offset by 32, and cells again start at 1:
    // space is button 0, and "(" is 40, giving row 7. A broken or cut-off mouse report is dropped,
    // while a failed status answer is given back as keys. In 1234567 five digits are accepted; the
    // 6 breaks the report and comes out as key 54, followed by 7 and M.
    const struct {
        const char *name;
        std::vector<Typed> typed;
        std::vector<std::string> out;
    } cases[] = {
        {"plain keys", bytes("ab") + std::vector<Typed>{{259, 0}}, {"key 97", "key 98", "key 259"}},
        {"extended press and release, cells from 1",
         bytes(esc + "[<0;10;6M" + esc + "[<2;1;1m"),
         {"press 0 at 9,5", "release 2 at 0,0"}},
        {"normal press and release", bytes(esc + "[M !(" + esc + "[M#!!"), {"press 0 at 0,7", "release 3 at 0,0"}},
        {"wheel and motion are no press", bytes(esc + "[<64;3;3M" + esc + "[<32;3;3M" + esc + "[M`!!"), {}},
        {"status answer between keys", bytes("a" + esc + "[0nb"), {"key 97", "status", "key 98"}},
        {"a faulty terminal's answer is an answer too", bytes(esc + "[3n"), {"status"}},
        {"status answer split across reads", bytes(esc + "[", 0) + bytes("0n", kDelay - 1), {"status"}},
        {"not an answer after all: the keys it was", bytes(esc + "[0x"), {"key 27", "key 91", "key 48", "key 120"}},
        {"Escape and a letter", bytes(esc + "q"), {"key 27", "key 113"}},
        {"Escape twice", bytes(esc + esc + "[0n"), {"key 27", "status"}},
        {"a broken report is dropped, the key that broke it counts", bytes(esc + "[<0;1q"), {"key 113"}},
        {"a report within a report", bytes(esc + "[<0;1" + esc + "[<0;2;3M"), {"press 0 at 1,2"}},
        {"a number too long breaks the report", bytes(esc + "[<0;1;1234567M"), {"key 54", "key 55", "key 77"}},
        {"lone Escape, once the delay has passed", bytes(esc) + expiry(kDelay - 1) + expiry(kDelay), {"key 27"}},
        {"cut-off report dropped at the delay, then a key",
         bytes(esc + "[<0;10;10", 0) + expiry(kDelay) + bytes("q", 300),
         {"key 113"}},
        {"cut-off normal report", bytes(esc + "[M !", 0) + expiry(kDelay) + bytes("q", 300), {"key 113"}},
        {"cut-off answer given back as keys", bytes(esc + "[0", 0) + expiry(kDelay), {"key 27", "key 91", "key 48"}},
    };
    for (const auto &c : cases) {
        // A new object for each case keeps a half report or an earlier time from reaching the
        // next.
        TerminalReports reports(kDelay);
        EXPECT_EQ(run(reports, c.typed), c.out) << c.name;
        // Catches a case whose items are right but which still holds back part of a sequence.
        EXPECT_TRUE(reports.isIdle()) << c.name;
    }
}

TEST(TerminalReports, AResetForgetsAHalfReport) {
    TerminalReports reports(kDelay);
    run(reports, bytes("\033[<0;10"));
    EXPECT_FALSE(reports.isIdle());
    reports.reset();
    EXPECT_TRUE(reports.isIdle());
    // Had the half report survived, these bytes would complete "\033[<0;10;10M" and give a press
    // at 9,9. After the reset they are four ordinary keys.
    EXPECT_EQ(run(reports, bytes(";10M")), (std::vector<std::string>{"key 59", "key 49", "key 48", "key 77"}));
}

} // namespace
