#!/bin/bash
# "q" in the ten seconds before the character arrives ends the game at once,
# with one shut-down; "p" in play pauses: nothing moves and the score stands,
# a stop and resume leaves it paused, "p" resumes where it stopped and "q"
# quits from the pause.
source "$(dirname "$0")/lib.sh" "$1"

PAUSE_LINE='PAUSED - p to resume, q to quit'

# The score on row 10, "|     N    |" under "SCORE", or nothing.
score() { e2e_row 10 | sed -nE 's/.*\|[[:space:]]+([0-9]+)[[:space:]]+\|.*/\1/p'; }
score_at_least() { local s; s=$(score); [ -n "$s" ] && ((s >= $1)); }
# Centred on the middle row: from column 40 - 31 / 2.
paused_shown() { local row; row=$(e2e_row 12); [ "${row:25:31}" = "$PAUSE_LINE" ]; }
pause_gone() { ! e2e_screen | grep -q "PAUSED"; }

# The log's records of one kind, once the game has ended and flushed it.
records() { e2e_log | grep -c "^Message: $1LOG_TIME:"; }

expect_one_clean_shutdown() {
    [ "$(records 'Shutting down everyting')" = 1 ] || e2e_fail "$1: not one shut-down record"
    [ "$(records 'LogManger ended.')" = 1 ] || e2e_fail "$1: not one closing record"
    [[ "$(e2e_log | tail -n 1)" == "Message: LogManger ended.LOG_TIME:"* ]] \
        || e2e_fail "$1: the log does not end with its closing record"
    grep -qw -- '-echo' "$E2E_DIR/stty-after" && e2e_fail "$1: the terminal was left without echo"
    grep -qw -- 'icanon' "$E2E_DIR/stty-after" || e2e_fail "$1: the terminal was left without line mode"
}

# "q" while no character exists yet: sent with the "p" that starts, it is
# read in the game's first frame, however slow the machine.
e2e_start 80 24
e2e_wait_for 'Press P to Play' 15
e2e_keys p q
e2e_expect_exit 0 10
frames=$(e2e_log | grep -c '^Message: update member ')
((frames < 300)) || e2e_fail "q came after $frames frames, when the character was already there"
e2e_log | grep -q '^Message: Wall manager starts' || e2e_fail "the p before q did not start a game"
expect_one_clean_shutdown "q before the character"
e2e_pass "q before the character arrives ends the game after $frames frames, with one shut-down"
e2e_stop

# Pause, a stop while paused, resume, pause again and quit.
e2e_start 80 24
e2e_wait_for 'Press P to Play' 15
e2e_keys p
E2E_TIMEOUT=30 e2e_wait_until score_at_least 2
e2e_keys p
e2e_wait_until paused_shown
# Nothing changes on a paused screen: not the falling walls, not the score.
still=$(e2e_screen)
for ((i = 0; i < 30; i++)); do
    sleep 0.1
    [ "$(e2e_screen)" = "$still" ] || e2e_fail "the paused screen changed"
done
# Keys other than p and q are read and ignored.
e2e_keys Left Right z
e2e_keys C-z
# The stop leaves the screen for a moment and the resume paints it again:
# as it was, and for good.
same=0
steady_as_before() {
    if [ "$(e2e_screen)" = "$still" ]; then same=$((same + 1)); else same=0; fi
    ((same >= 10))
}
E2E_TIMEOUT=20 e2e_wait_until steady_as_before
stood=$(score)
e2e_keys p
e2e_wait_until pause_gone
E2E_TIMEOUT=30 e2e_wait_until score_at_least $((stood + 2))
e2e_keys p
e2e_wait_until paused_shown
again=$(score)
e2e_keys q
e2e_expect_exit 0 10
# The score goes on from where it stood: by the second pause it has earned
# no more than the frames played since the resume give, a point every 30.
# Had it counted on behind the pause of four seconds and more, it would be
# four points ahead.
played=$(e2e_log | awk '
    /^Message: Game resumed/ { on = 1 }
    on && /^Message: update member/ { frames++ }
    on && /^Message: Game paused/ { print frames + 0; exit }')
[ -n "$played" ] || e2e_fail "no resume and second pause in the log"
(((again - stood) * 30 <= played + 30)) || e2e_fail "paused at $stood, paused again at $again after $played frames of play"
[ "$(records 'Game paused')" = 2 ] || e2e_fail "two pauses, $(records 'Game paused') pause records"
[ "$(records 'Game resumed')" = 1 ] || e2e_fail "one resume, $(records 'Game resumed') resume records"
expect_one_clean_shutdown "q while paused"
e2e_pass "p pauses and resumes where it stopped, a stop keeps the pause, q quits from it"
