#!/bin/bash
# Clicks, which the game never uses, cost it nothing: during a stream of
# them (a press, its release 30 ms later, over and over) play goes on, and
# p and q act while the stream still runs. A report cut off before its end
# does not take the key typed after it. Before, a click stopped the frames
# for a sixth of a second, a stream of them froze the game until it ended,
# and a cut-off report swallowed the next q.
source "$(dirname "$0")/lib.sh" "$1"

PRESS="1b 5b 3c 30 3b 31 30 3b 31 30 4d"
RELEASE="1b 5b 3c 30 3b 31 30 3b 31 30 6d"

# stream SECONDS: clicks in the background for that long; its pid in
# $STREAM, ended by the test's exit too.
stream() {
    (
        end=$((SECONDS + $1))
        while ((SECONDS < end)); do
            e2e_tmux send-keys -t e2e -H $PRESS 2>/dev/null || exit 0
            sleep 0.03
            e2e_tmux send-keys -t e2e -H $RELEASE 2>/dev/null || exit 0
        done
    ) &
    STREAM=$!
}
streaming() { kill -0 "$STREAM" 2>/dev/null; }
trap 'kill "$STREAM" 2>/dev/null; e2e_cleanup' EXIT
STREAM=""

# The number in the score box under SCORE, from column 54.
score() { e2e_row 10 | cut -c 55- | tr -cd '0-9'; }
paused() { e2e_screen | grep -q PAUSED; }
ended() { [ -f "$E2E_DIR/exit-status" ]; }

# wait_while_streaming COMMAND...: true once the condition holds while the
# stream still runs.
wait_while_streaming() {
    while streaming; do
        "$@" && streaming && return 0
        sleep 0.1
    done
    return 1
}

e2e_start 80 24 TERM=xterm-256color
e2e_wait_for "Press P to Play" 15
e2e_keys p
e2e_wait_for "SCORE" 15

# 1. The score goes on counting under the stream, and p pauses within it.
before=$(score)
[ -n "$before" ] || e2e_fail "no score on the screen"
stream 8
sleep 3
during=$(score)
((during > before)) || e2e_fail "the score stood at $before through three seconds of clicks"
e2e_keys p
wait_while_streaming paused || e2e_fail "p was not acted on during a stream of clicks"

# 2. q ends the paused game while the clicks go on.
e2e_keys q
wait_while_streaming ended || e2e_fail "q was not acted on during a stream of clicks"
kill "$STREAM" 2>/dev/null
e2e_expect_exit 0 10
# Clicks this close together pair into double clicks.
clicked=$(e2e_log | grep -Eac '^Message: Left (double )?clicked')
((clicked > 0)) || e2e_fail "no click of the stream reached the log"
e2e_stop

# 3. A report cut off, each at another length, then q once the escape delay
#    is long past: the q ends the game.
for cut in "1b 5b 3c" "1b 5b 3c 30 3b" "1b 5b 3c 30 3b 31 30 3b 31 30" "1b 5b 4d 20"; do
    e2e_start 80 24 TERM=xterm-256color
    e2e_wait_for "Press P to Play" 15
    e2e_keys -H $cut
    sleep 0.3
    e2e_keys q
    e2e_wait_exit 5
    [ "$E2E_EXIT" = 0 ] || e2e_fail "after the cut-off report '$cut' the q was lost (exit status '$E2E_EXIT')"
    e2e_stop
done

e2e_pass "play goes on under a stream of clicks, p and q act within it, $clicked clicks logged; a cut-off report takes no key"
