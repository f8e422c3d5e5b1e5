// The terminal's reports picked out of the key codes. ncurses left to read a
// mouse report itself waits on the line until the report ends, and takes
// the keys typed meanwhile into it; here a report is bytes like any other,
// and one cut off is dropped after the escape delay.
#include "TerminalReports.h"

namespace {

const int kEscape = 27;

bool isDigit(int key) { return key >= '0' && key <= '9'; }

// The button bits of a report; motion (32) and the wheel (64) are no
// press of a button.
bool plainButton(int code) { return code >= 0 && (code & (32 | 64)) == 0; }

} // namespace

TerminalReports::TerminalReports(int escapeDelay)
    : escapeDelayMs(escapeDelay), held(), heldCount(0), lastHeldMs(0), items(), itemCount(0), itemFirst(0) {}

void TerminalReports::take(int key, int64_t nowMs) {
    if (heldCount == 0 && key != kEscape) {
        emit({KEY, key, 0, 0, 0});
        return;
    }
    held[heldCount++] = key;
    lastHeldMs = nowMs;
    Item report = {KEY, 0, 0, 0, 0};
    const Match found = heldCount > kMostHeld ? NONE : match(report);
    if (found == PARTIAL)
        return;
    if (found == DONE) {
        heldCount = 0;
        if (report.kind != KEY)
            emit(report);
        return;
    }
    // The last key may begin something new, so it is taken again on its own.
    heldCount--;
    if (startsReport())
        heldCount = 0;
    else
        giveBack(heldCount);
    take(key, nowMs);
}

void TerminalReports::expire(int64_t nowMs) {
    if (heldCount == 0 || nowMs - lastHeldMs < escapeDelayMs)
        return;
    if (startsReport())
        heldCount = 0;
    else
        giveBack(heldCount);
}

// The forms, after ESC [: "<" b ";" x ";" y then M (press) or m (release),
// cells counted from 1; "M" and three bytes, each 32 more than the button,
// the column and the row counted from 1; "0n" or "3n", the status answer.
TerminalReports::Match TerminalReports::match(Item &report) const {
    if (heldCount == 1)
        return PARTIAL;
    if (held[1] != '[')
        return NONE;
    if (heldCount == 2)
        return PARTIAL;
    const int form = held[2];
    if (form == 'M') {
        if (heldCount < 6)
            return PARTIAL;
        const int code = held[3] - 32;
        report = {(code & 3) == 3 ? RELEASE : PRESS, 0, code & 3, held[4] - 33, held[5] - 33};
        if (!plainButton(code))
            report.kind = KEY;
        return DONE;
    }
    if (form == '0' || form == '3') {
        if (heldCount == 3)
            return PARTIAL;
        if (heldCount == 4 && held[3] == 'n') {
            report = {STATUS, 0, 0, 0, 0};
            return DONE;
        }
        return NONE;
    }
    if (form != '<')
        return NONE;
    int numbers[3] = {0, 0, 0};
    int count = 0;
    bool digits = false;
    for (int i = 3; i < heldCount; i++) {
        const int key = held[i];
        if (isDigit(key)) {
            if (count == 3)
                return NONE;
            numbers[count] = numbers[count] * 10 + (key - '0');
            if (numbers[count] > 99999)
                return NONE;
            digits = true;
        } else if (key == ';' && digits && count < 2) {
            count++;
            digits = false;
        } else if ((key == 'M' || key == 'm') && digits && count == 2) {
            report = {key == 'M' ? PRESS : RELEASE, 0, numbers[0] & 3, numbers[1] - 1, numbers[2] - 1};
            if (!plainButton(numbers[0]))
                report.kind = KEY;
            return DONE;
        } else {
            return NONE;
        }
    }
    return PARTIAL;
}

bool TerminalReports::startsReport() const { return heldCount >= 3 && (held[2] == '<' || held[2] == 'M'); }

void TerminalReports::giveBack(int count) {
    for (int i = 0; i < count; i++)
        emit({KEY, held[i], 0, 0, 0});
    heldCount = 0;
}

// Taken every frame, so the room is never short; should it be, the newest
// item goes, as the input backlog would drop one anyway.
void TerminalReports::emit(const Item &item) {
    if (itemCount == kMostItems)
        return;
    items[(itemFirst + itemCount) % kMostItems] = item;
    itemCount++;
}

bool TerminalReports::next(Item &item) {
    if (itemCount == 0)
        return false;
    item = items[itemFirst];
    itemFirst = (itemFirst + 1) % kMostItems;
    itemCount--;
    return true;
}

bool TerminalReports::isIdle() const { return heldCount == 0 && itemCount == 0; }

void TerminalReports::reset() {
    heldCount = 0;
    itemCount = 0;
    itemFirst = 0;
}
