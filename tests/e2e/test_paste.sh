#!/bin/bash
# A q typed after a big paste ends the game within a few frames of the
# paste's end: each frame reads all that the line has handed over, so the
# title, which logs each input it is given, hears only a few of it (tmux
# hands a paste over in parts, a frame or so apart). Before, a frame read a
# thousand keys at most: 30,000 pasted keys and then q gave the title 32
# inputs, never fewer than 30.
source "$(dirname "$0")/lib.sh" "$1"

heard() { e2e_log | grep -ac '^Message: GAMESTART HAS BEEN CREATED'; }

# paste_then_q FILE: pastes the file at the title, types q, and prints how
# many inputs the title was given, each of them a frame.
paste_then_q() {
    e2e_start 80 24
    e2e_wait_for "Press P to Play" 15
    e2e_tmux load-buffer "$1" || e2e_fail "tmux could not load $1"
    e2e_tmux paste-buffer -t e2e
    e2e_keys q
    e2e_expect_exit 0 30
    heard
    e2e_stop
}

head -c 30000 /dev/zero | tr '\0' 'a' >"$E2E_DIR/letters"
for ((i = 0; i < 6000; i++)); do printf '\033OA'; done >"$E2E_DIR/arrows"
for paste in letters arrows; do
    n=$(paste_then_q "$E2E_DIR/$paste")
    echo "30,000 letters or 6,000 arrows ($paste), then q: the title heard $n inputs"
    ((n <= 20)) || e2e_fail "after a paste of $paste the title was given $n inputs before its q"
done

e2e_pass "q after a big paste ends the game within a few frames"
