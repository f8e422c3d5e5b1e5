// Click resolution on the time each report was read, so that a click costs
// no frame: a single click is held back until a second can no longer make
// it a double one.
#include "MouseClicks.h"

#include <curses.h>

static_assert(sizeof(unsigned long) >= sizeof(mmask_t), "a click's state holds every button state");

namespace {

bool isClickButton(int button) { return button == 0 || button == 2; }

} // namespace

void MouseClicks::press(int button, int x, int y, int64_t nowMs) {
    settle(nowMs);
    if (!isClickButton(button))
        return;
    if (single.on && single.button != button) {
        add(single.button, single.x, single.y, false);
        single.on = false;
    }
    pressed = {true, button, x, y, nowMs};
}

void MouseClicks::release(int button, int64_t nowMs) {
    settle(nowMs);
    if (!pressed.on || (button != 3 && button != pressed.button))
        return;
    pressed.on = false;
    if (nowMs - pressed.atMs > MOUSE_CLICK_INTERVAL_MS)
        return;
    if (single.on) {
        single.on = false;
        add(pressed.button, pressed.x, pressed.y, true);
        return;
    }
    single = pressed;
    single.on = true;
    single.atMs = nowMs;
}

// A single click is final once the interval after its release has passed
// with no second press, or with one held too long to be a click.
void MouseClicks::settle(int64_t nowMs) {
    if (pressed.on && nowMs - pressed.atMs > MOUSE_CLICK_INTERVAL_MS)
        pressed.on = false;
    if (!single.on || nowMs - single.atMs <= MOUSE_CLICK_INTERVAL_MS || pressed.on)
        return;
    single.on = false;
    add(single.button, single.x, single.y, false);
}

void MouseClicks::add(int button, int x, int y, bool doubled) {
    if (clickCount == kMostClicks)
        return;
    const mmask_t left = doubled ? BUTTON1_DOUBLE_CLICKED : BUTTON1_CLICKED;
    const mmask_t right = doubled ? BUTTON3_DOUBLE_CLICKED : BUTTON3_CLICKED;
    clicks[clickCount++] = {button == 0 ? left : right, x, y};
}

bool MouseClicks::take(int64_t nowMs, Click &click) {
    settle(nowMs);
    if (clickCount == 0)
        return false;
    click = clicks[0];
    clickCount--;
    for (int i = 0; i < clickCount; i++)
        clicks[i] = clicks[i + 1];
    return true;
}

void MouseClicks::reset() {
    pressed = {};
    single = {};
    clickCount = 0;
}
