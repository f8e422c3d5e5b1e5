# A game whose hang-ups are ignored (started from a shell that ignores them)
# ends once its terminal has gone, as a hang-up ends it: status 128 + 1, the
# log closed, the score kept. A log that can no longer be written (a file
# size limit) does not end the game.
source "$(dirname "$0")/lib.sh" "$1"

GAME_BIN=$E2E_BIN
BEST_FILE=$XDG_STATE_HOME/quillmere/best-score

# The game with hang-ups ignored, as nohup or such a shell leaves them; and
# one under a file-size limit of 8 KiB.
printf '#!/bin/bash\ntrap "" HUP\nexec "$GAME"\n' >"$E2E_DIR/hangups-ignored"
printf '#!/bin/bash\nulimit -f 8\nexec "$GAME"\n' >"$E2E_DIR/size-limited"
chmod +x "$E2E_DIR/hangups-ignored" "$E2E_DIR/size-limited"

# The sessions whose terminal the test closed: no pane lists them any more,
# so they are ended here, whatever the outcome.
closed_sessions=""
end_closed_sessions() {
    local sid
    for sid in $closed_sessions; do e2e_kill_session "$sid"; done
    e2e_cleanup
}
trap end_closed_sessions EXIT

game_gone() { ! kill -0 "$1" 2>/dev/null; }

# close_terminal: the pane and its terminal go away; the shell that ran the
# game stays to record how it ended.
close_terminal() {
    local sid
    sid=$(e2e_tmux list-panes -t e2e -F '#{pane_pid}')
    closed_sessions="$closed_sessions $sid"
    e2e_tmux kill-session -t e2e
}

for phase in title play; do
    rm -rf "$XDG_STATE_HOME"
    E2E_BIN=$E2E_DIR/hangups-ignored
    e2e_start 80 24 GAME="$GAME_BIN"
    e2e_wait_for "Press P to Play" 15
    if [ "$phase" = play ]; then
        e2e_keys p
        e2e_wait_for "SCORE" 15
    fi
    pid=$(e2e_pid)
    close_terminal
    E2E_TIMEOUT=15 e2e_wait_until game_gone "$pid"
    e2e_expect_exit 129 5
    e2e_log | grep -aq '^Message: The terminal has gone' || e2e_fail "$phase: the lost terminal was not noticed"
    last=$(e2e_log | tail -n 1)
    [[ "$last" == "Message: LogManger ended.LOG_TIME:"* ]] || e2e_fail "$phase: the log's last record is '$last'"
    if [ "$phase" = play ]; then
        [ -s "$BEST_FILE" ] || e2e_fail "the score of the game whose terminal went was not saved"
    fi
    e2e_stop
done

# The log's first block is more than the limit: it is cut off there, back to
# its last whole record, the rest of the write fails, and the game plays on
# to quit with "q". Before that block only the start's record is there.
log_full() { [ "$(stat -c %s "$E2E_DIR/quillmere.log" 2>/dev/null || echo 0)" -gt 4096 ]; }
E2E_BIN=$E2E_DIR/size-limited
e2e_start 80 24 GAME="$GAME_BIN"
e2e_wait_for "Press P to Play" 15
e2e_keys p
e2e_wait_for "SCORE" 15
E2E_TIMEOUT=30 e2e_wait_until log_full
# The write that failed came in the same flush that filled the file, and the
# shut-down's own flush fails again before the status is given.
kill -0 "$(e2e_pid)" 2>/dev/null || e2e_fail "the game ended when its log could not be written"
e2e_keys q
e2e_expect_exit 0 15
grep -q "^quillmere: the log was cut short: " "$E2E_DIR/stderr" || e2e_fail "no word of the cut-short log after q"
[ "$(tail -c 2 "$E2E_DIR/quillmere.log" | od -An -c | tr -d ' ')" = '\r\n' ] \
    || e2e_fail "the cut-short log ends in a torn record: $(tail -c 40 "$E2E_DIR/quillmere.log" | od -An -c)"
e2e_stop

# Ended by a signal, the process skips its static destructors: the word on
# the cut-short log must still come, once.
e2e_start 80 24 GAME="$GAME_BIN"
e2e_wait_for "Press P to Play" 15
e2e_keys p
e2e_wait_for "SCORE" 15
E2E_TIMEOUT=30 e2e_wait_until log_full
kill -TERM "$(e2e_pid)"
e2e_expect_exit 143 15
[ "$(grep -c "^quillmere: the log was cut short: " "$E2E_DIR/stderr")" = 1 ] ||
    e2e_fail "the cut-short log was not said exactly once after TERM"
e2e_stop

e2e_pass "a lost terminal under ignored hang-ups ends the game with 129 and keeps the score; a full log does not end it"
