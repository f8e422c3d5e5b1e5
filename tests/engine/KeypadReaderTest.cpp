// The line read in one go gives the very codes that ncurses' keypad reader
// gives one wgetch at a time: each case is typed twice on a real
// pseudo-terminal and read both ways, for every key sequence the terminal
// description holds and for the bytes around them that are no key.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "GraphicsManager.h"
#include "InputManager.h"
#include "KeypadReader.h"
#include "LogManager.h"
#include "TestTerminal.h"

// Last: it defines a macro for every capability name.
#include <term.h>

namespace {

std::string shown(const std::string &bytes) {
    std::string text;
    for (unsigned char c : bytes)
        text += c >= ' ' && c < 127 ? std::string(1, static_cast<char>(c)) : "\\" + std::to_string(c);
    return text;
}

// The line discipline acts on some control bytes itself (^V quotes the
// next one), so they never reach a reader as typed.
bool reachesReader(const std::string &key) {
    for (unsigned char c : key)
        if (c < ' ' && c != '\033' && c != '\b' && c != '\r')
            return false;
    return true;
}

std::string codes(const std::vector<int> &keys) {
    std::string text;
    for (int key : keys)
        text += std::to_string(key) + " ";
    return text;
}

class KeypadReading : public ::testing::TestWithParam<const char *> {
protected:
    KeypadReading() : term(80, 24, GetParam()) { LogManager::getInstance().startUp(false); }
    void SetUp() override { ASSERT_TRUE(term.startScreen()); }
    void TearDown() override {
        InputManager::getInstance().reset();
        GraphicsManager::getInstance().shutDown();
        LogManager::getInstance().shutDown();
    }

    bool typeAndWait(const std::string &bytes) {
        term.type(bytes);
        for (int i = 0; i < 2000 && term.pendingInput() < static_cast<int>(bytes.size()); i++)
            usleep(1000);
        return term.pendingInput() == static_cast<int>(bytes.size());
    }

    std::vector<int> throughNcurses() {
        std::vector<int> keys;
        for (int c = wgetch(stdscr); c != ERR; c = wgetch(stdscr))
            keys.push_back(c);
        return keys;
    }

    std::vector<int> throughReader() {
        const int fd = fileno(GraphicsManager::getInstance().getInputStream());
        KeypadReader reader;
        std::vector<int> keys;
        for (;;) {
            int c;
            if (reader.next(fd, is_keypad(stdscr), c))
                keys.push_back(c);
            else if (reader.fill(fd) != KeypadReader::READ)
                break;
        }
        return keys;
    }

    // Each case typed whole, then read both ways.
    void expectSameCodes(const std::vector<std::string> &cases) {
        for (const std::string &bytes : cases) {
            ASSERT_TRUE(typeAndWait(bytes)) << shown(bytes);
            const std::vector<int> expected = throughNcurses();
            ASSERT_TRUE(typeAndWait(bytes)) << shown(bytes);
            EXPECT_EQ(codes(throughReader()), codes(expected)) << GetParam() << ": " << shown(bytes);
        }
    }

    TempWorkDir dir;
    TestTerminal term;
};

// Every key of the description, also cut short, run into the next key, and
// among the status answer and mouse reports that the game reads as bytes.
TEST_P(KeypadReading, EveryKeySequenceAndWhatSurroundsItGivesNcursesOwnCodes) {
    std::vector<std::string> keys;
    for (int i = 0; strnames[i] != nullptr; i++) {
        const char *value = tigetstr(strnames[i]);
        if (strnames[i][0] == 'k' && value != nullptr && value != reinterpret_cast<char *>(-1) && value[0] != '\0' &&
            reachesReader(value))
            keys.push_back(value);
    }
    for (const char *extended : {"kUP5", "kDN5", "kLFT5", "kRIT5", "kHOM5", "kDC5"}) {
        const char *value = tigetstr(extended);
        if (value != nullptr && value != reinterpret_cast<char *>(-1) && value[0] != '\0')
            keys.push_back(value);
    }
    ASSERT_GT(keys.size(), 10u) << "the terminal describes hardly any keys";
    std::vector<std::string> cases;
    for (const std::string &key : keys) {
        cases.push_back(key);
        cases.push_back("x" + key + key + "y");
        if (key.size() > 2)
            cases.push_back(key.substr(0, key.size() - 1) + "q");
    }
    expectSameCodes(cases);
    expectSameCodes({
        "a\033[0nb",
        "\033[<0;10;6M\033[<0;10;6mq",
        "\033[M !!\033[M#!!",
        std::string("\0\177\b\r\351\200\377", 7),
        "\033\033q",
        "q\033",
        "\033O",
        "\033[1;",
    });
}

// A sequence whose rest comes later, within the escape delay, is one key:
// ncurses waits for it on the line, and so does the reader.
TEST_P(KeypadReading, ASequenceCompletedWithinTheEscapeDelayIsOneKey) {
    const char *up = tigetstr("kcuu1");
    ASSERT_TRUE(up != nullptr && up != reinterpret_cast<char *>(-1) && up[1] != '\0');
    const std::string key(up);
    // Long, so that a busy machine cannot make the rest late.
    set_escdelay(3000);
    std::vector<int> got[2];
    for (int way = 0; way < 2; way++) {
        ASSERT_TRUE(typeAndWait(key.substr(0, 1)));
        std::thread typist([&] {
            usleep(100000);
            term.type(key.substr(1));
        });
        got[way] = way == 0 ? throughNcurses() : throughReader();
        typist.join();
    }
    set_escdelay(INPUT_ESCAPE_DELAY_MS);
    EXPECT_EQ(codes(got[0]), std::to_string(KEY_UP) + " ");
    EXPECT_EQ(codes(got[1]), codes(got[0]));
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeypadReading,
                         ::testing::Values("xterm-256color", "screen-256color", "linux", "vt100"));

} // namespace
