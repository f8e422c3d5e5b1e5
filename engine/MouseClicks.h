// Mouse presses and releases made into clicks and double clicks, with the
// states of the terminal library's mouse interface, without ever waiting
// for the release or the second click.
#ifndef QUILLMERE_MOUSECLICKS_H
#define QUILLMERE_MOUSECLICKS_H

#include <cstdint>

// A press released within this long is a click, and a click followed by
// another within this long a double click: the terminal library's default.
const int MOUSE_CLICK_INTERVAL_MS = 166;

class MouseClicks {
public:
    struct Click {
        // The terminal library's button state: an mmask_t, which fits.
        unsigned long state;
        int x;
        int y;
    };

    // button: 0 left, 2 right (others are no click); a release of button 3
    // is the release of whichever was pressed.
    void press(int button, int x, int y, int64_t nowMs);
    void release(int button, int64_t nowMs);
    // The next click that is known by nowMs: a single click only once no
    // second one can follow.
    bool take(int64_t nowMs, Click &click);
    void reset();

    // Clicks known but not yet taken; more are dropped.
    static constexpr int kMostClicks = 4;

private:
    struct Press {
        bool on;
        int button;
        int x;
        int y;
        int64_t atMs;
    };

    void settle(int64_t nowMs);
    void add(int button, int x, int y, bool doubled);

    Press pressed = {};
    // A click released, waiting to see whether a second one follows.
    Press single = {};
    Click clicks[kMostClicks] = {};
    int clickCount = 0;
};

#endif
