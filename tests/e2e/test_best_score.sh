#!/bin/bash
# The final and best score after the game, on the terminal the game gave
# back; the best kept in XDG_STATE_HOME rises across runs and never falls,
# and shows on the title; nothing is printed after "q" on the title; a place
# where it cannot be kept is said in the log and the game plays on; a lock
# another process never gives back delays the exit only briefly.
source "$(dirname "$0")/lib.sh" "$1"

BEST_FILE=$XDG_STATE_HOME/quillmere/best-score

score() { e2e_row 10 | sed -nE 's/.*\|[[:space:]]+([0-9]+)[[:space:]]+\|.*/\1/p'; }
score_at_least() { local s; s=$(score); [ -n "$s" ] && ((s >= $1)); }

# play_until SCORE: from the title, play until the score reaches SCORE, then
# q. For 0, p and q and a pause between them go in at once: the game starts,
# pauses in its first frame and quits from the pause, with a score of 0
# however slow the machine.
play_until() {
    e2e_wait_for 'Press P to Play' 15
    if [ "$1" = 0 ]; then
        e2e_keys p p q
    else
        e2e_keys p
        e2e_wait_for 'SCORE' 15
        E2E_TIMEOUT=40 e2e_wait_until score_at_least "$1"
        e2e_keys q
    fi
    e2e_expect_exit 0 15
}

# The one exit line on the screen the game left: "Final score: N. ..."
exit_line() {
    local lines
    lines=$(e2e_screen | grep -E '^Final score: ')
    [ "$(wc -l <<<"$lines")" = 1 ] && [ -n "$lines" ] || e2e_fail "not one exit line: '$lines'"
    echo "$lines"
}
final_of() { sed -nE 's/^Final score: ([0-9]+)\..*/\1/p' <<<"$1"; }

# "q" on the title: no game, no line, no file.
e2e_start 80 24
e2e_wait_for 'Press P to Play' 15
e2e_keys q
e2e_expect_exit 0 10
e2e_screen | grep -q 'score' && e2e_fail "a score was printed after q on the title"
[ -e "$XDG_STATE_HOME" ] && e2e_fail "q on the title made $XDG_STATE_HOME"
e2e_stop

# A first game: a new best.
e2e_start 80 24
play_until 2
line=$(exit_line)
first=$(final_of "$line")
[ "$line" = "Final score: $first. Best score: $first, a new best!" ] || e2e_fail "first game: '$line'"
[ "$(cat "$BEST_FILE")" = "$first" ] || e2e_fail "the best-score file holds '$(cat "$BEST_FILE")', not $first"
e2e_pass "the first game ends with '$line'"
e2e_stop

# A longer game raises it; the title showed the old best two rows under the
# prompt, with the key line on the bottom row.
e2e_start 80 24
e2e_wait_for 'Press P to Play' 15
expected=$(printf 'Best score: %s' "$first")
[ "$(e2e_row 19 | sed -E 's/^ +| +$//g')" = "$expected" ] || e2e_fail "the title's row 19 is '$(e2e_row 19)'"
e2e_row 23 | grep -q '^ *arrows leap  x shield  c super  v none  z colour only  p pause  q quit  h help *$' \
    || e2e_fail "the title's bottom row is '$(e2e_row 23)'"
play_until $((first + 2))
line=$(exit_line)
second=$(final_of "$line")
((second > first)) || e2e_fail "the longer game scored $second after $first"
[ "$line" = "Final score: $second. Best score: $second, a new best!" ] || e2e_fail "second game: '$line'"
e2e_pass "a longer game raises the best: '$line'"
e2e_stop

# A shorter game leaves it where it is.
e2e_start 80 24
play_until 0
line=$(exit_line)
third=$(final_of "$line")
((third < second)) || e2e_fail "the short game scored $third, not below $second"
[ "$line" = "Final score: $third. Best score: $second." ] || e2e_fail "third game: '$line'"
[ "$(cat "$BEST_FILE")" = "$second" ] || e2e_fail "the best fell to '$(cat "$BEST_FILE")'"
e2e_pass "a shorter game leaves the best: '$line'"
e2e_stop

# Nowhere to keep it: a file stands where a directory should.
touch "$E2E_DIR/in-the-way"
e2e_start 80 24 "XDG_STATE_HOME=$E2E_DIR/in-the-way/state"
play_until 1
line=$(exit_line)
[[ "$line" =~ ^Final\ score:\ [0-9]+\.\ Best\ score\ not\ saved\.$ ]] || e2e_fail "unsaved game: '$line'"
e2e_log | grep -q '^Message: Best score will not be saved: .*in-the-way' \
    || e2e_fail "the log does not say why the best score is not saved"
grep -q '^quillmere: the best score was not saved: .*in-the-way' "$E2E_DIR/stderr" \
    || e2e_fail "standard error does not say why the best score was not saved"
e2e_pass "with nowhere to keep the best, the game plays and ends with '$line'"
e2e_stop

# Another process holds the lock and never lets go: the game still ends,
# after a short wait, and says why the best was not saved.
STATE_DIR=$XDG_STATE_HOME/quillmere
lock_held() { ! flock -n "$STATE_DIR" true; }
e2e_tmux new-session -d -s holder "flock '$STATE_DIR' sleep 600"
e2e_wait_until lock_held
e2e_start 80 24
play_until 0
line=$(exit_line)
[[ "$line" =~ ^Final\ score:\ [0-9]+\.\ Best\ score\ not\ saved\.$ ]] || e2e_fail "locked game: '$line'"
grep -qx "quillmere: the best score was not saved: $STATE_DIR is still locked by another process after 2000 ms" \
    "$E2E_DIR/stderr" || e2e_fail "standard error does not say the lock was held: '$(cat "$E2E_DIR/stderr")'"
[ "$(cat "$BEST_FILE")" = "$second" ] || e2e_fail "the best changed to '$(cat "$BEST_FILE")' under another's lock"
e2e_kill_session "$(e2e_tmux list-panes -t holder -F '#{pane_pid}')"
e2e_pass "with the lock held by another process, the game ends with '$line'"
e2e_stop

# A best written with a CR LF ending is a best like any other: the title
# shows it and a lower score leaves it, byte for byte.
printf '9999\r\n' >"$BEST_FILE"
cp "$BEST_FILE" "$E2E_DIR/crlf-best"
e2e_start 80 24
e2e_wait_for 'Best score: 9999' 15
play_until 0
line=$(exit_line)
[[ "$line" =~ ^Final\ score:\ [0-9]+\.\ Best\ score:\ 9999\.$ ]] || e2e_fail "CR LF best: '$line'"
cmp -s "$BEST_FILE" "$E2E_DIR/crlf-best" || e2e_fail "the CR LF best became '$(cat -A "$BEST_FILE")'"
e2e_pass "a best with a CR LF ending stands: '$line'"
e2e_stop

# A file that holds no score may be a best the game cannot read: it is left
# as it is, and standard error says why.
printf 'fifty-seven\n' >"$BEST_FILE"
e2e_start 80 24
play_until 0
line=$(exit_line)
[[ "$line" =~ ^Final\ score:\ [0-9]+\.\ Best\ score\ not\ saved\.$ ]] || e2e_fail "unreadable best: '$line'"
grep -qx "quillmere: the best score was not saved: $BEST_FILE does not hold a score; it is left as it is" \
    "$E2E_DIR/stderr" || e2e_fail "standard error does not say why: '$(cat "$E2E_DIR/stderr")'"
[ "$(cat "$BEST_FILE")" = fifty-seven ] || e2e_fail "the file that held no score became '$(cat "$BEST_FILE")'"
e2e_pass "a file that holds no score is left as it is: '$line'"
