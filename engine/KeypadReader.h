// Reads what the terminal holds in one read and turns it into the codes that
// ncurses' keypad reader would hand out one wgetch at a time: its own table
// of key sequences, the same escape delay, the same bytes for anything else.
#ifndef QUILLMERE_KEYPADREADER_H
#define QUILLMERE_KEYPADREADER_H

#include <cstdint>

class KeypadReader {
public:
    enum Fill { READ, NOTHING, GONE };

    KeypadReader();

    // Reads what the line holds now, without waiting: READ, NOTHING when it
    // holds nothing, GONE when the terminal has hung up or closed.
    Fill fill(int fd);
    // The next code of what was read, and false once nothing is left. With
    // keys translated, a sequence cut off at the end of what was read waits
    // for its rest as ncurses would, for the escape delay at most; without,
    // each byte is a code of its own.
    bool next(int fd, bool translate, int &code);
    // Nothing read is left to hand out.
    bool isEmpty() const;
    // The last read took less than it had room for: the line held no more.
    bool wasShort() const;
    void reset();

    // The line discipline holds 4095 bytes; one more shows a full read.
    static constexpr int kRoom = 4096;
    // Longer than any key sequence of a terminal description.
    static constexpr int kLongestKey = 32;

private:
    bool waitForMore(int fd, int64_t deadlineMs);
    int readInto(int fd);

    unsigned char bytes[kRoom];
    int first;
    int end;
    bool lastShort;
};

#endif
