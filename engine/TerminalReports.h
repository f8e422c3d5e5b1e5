// Tells the terminal's own reports (mouse reports in the normal and the
// extended form, the answer to a status query) apart from typed keys, in the
// key codes that the keypad reader passes on one byte at a time.
#ifndef QUILLMERE_TERMINALREPORTS_H
#define QUILLMERE_TERMINALREPORTS_H

#include <cstdint>

class TerminalReports {
public:
    enum Kind { KEY, PRESS, RELEASE, STATUS };
    // A key, a mouse button pressed or released (button 0 left, 1 middle,
    // 2 right, 3 "whichever was pressed") at a cell, or a status answer.
    struct Item {
        Kind kind;
        int key;
        int button;
        int x;
        int y;
    };

    explicit TerminalReports(int escapeDelayMs);

    // The next key code, read at nowMs. What it completes waits for next().
    void take(int key, int64_t nowMs);
    // A sequence whose next byte has not come within the escape delay ends:
    // an unfinished report is dropped, the start of anything else is given
    // back as the keys it was.
    void expire(int64_t nowMs);
    bool next(Item &item);
    // Nothing held back and nothing waiting to be taken.
    bool isIdle() const;
    void reset();

    // Longest report kept whole; a longer one is no report.
    static constexpr int kMostHeld = 24;
    // Room for what one key can release: the bytes it ends and itself.
    static constexpr int kMostItems = kMostHeld + 2;

private:
    enum Match { PARTIAL, DONE, NONE };
    Match match(Item &report) const;
    bool startsReport() const;
    void giveBack(int count);
    void emit(const Item &item);

    int escapeDelayMs;
    int held[kMostHeld];
    int heldCount;
    int64_t lastHeldMs;
    Item items[kMostItems];
    int itemCount;
    int itemFirst;
};

#endif
