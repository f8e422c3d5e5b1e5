# A failing end-to-end test leaves nothing running: its exit ends every
# process of its tmux sessions and the server, and removes its directory;
# one killed outright (as a CTest time-out does) is cleaned up just the same
# by the session it keeps for that.
source "$(dirname "$0")/lib.sh" "$1"
LIB=$(cd "$(dirname "$0")" && pwd)/lib.sh

# A test that starts the game, notes what it started, and fails on purpose
# (or, with HANG, waits to be killed).
cat >"$E2E_DIR/failing.sh" <<'SHELL'
source "$LIB" "$1"
e2e_start 80 24
e2e_wait_for "Press P to Play" 15
echo "$E2E_SOCKET $E2E_DIR $(e2e_pane_pids | tr '\n' ' ')" >"$OUT.tmp"
mv "$OUT.tmp" "$OUT"
[ -n "${HANG:-}" ] && while :; do sleep 0.1; done
e2e_fail "on purpose"
SHELL

# left_behind INFO: what of the failed test still exists, or nothing.
left_behind() {
    local socket dir pids pid
    read -r socket dir pids <"$1"
    [ -e "$dir" ] && echo "its directory $dir"
    tmux -L "$socket" has-session 2>/dev/null && echo "its tmux server"
    for pid in $pids; do
        [ -n "$(e2e_session_pids "$pid")" ] && echo "processes of session $pid: $(e2e_session_pids "$pid" | tr '\n' ' ')"
    done
}
nothing_left() { [ -z "$(left_behind "$1")" ]; }
written() { [ -s "$1" ]; }

E2E_KEEP= LIB=$LIB OUT="$E2E_DIR/failed" bash "$E2E_DIR/failing.sh" "$E2E_BIN" >"$E2E_DIR/failed.out" 2>&1
status=$?
[ "$status" = 1 ] || e2e_fail "the failing test ended with $status, expected 1: $(cat "$E2E_DIR/failed.out")"
grep -q "FAIL: on purpose" "$E2E_DIR/failed.out" || e2e_fail "the failing test did not fail as meant: $(cat "$E2E_DIR/failed.out")"
[ -s "$E2E_DIR/failed" ] || e2e_fail "the failing test never started the game"
[ "$(wc -w <"$E2E_DIR/failed")" -ge 4 ] || e2e_fail "the failing test had no panes: $(cat "$E2E_DIR/failed")"
left=$(left_behind "$E2E_DIR/failed")
[ -z "$left" ] || e2e_fail "a failed test left behind: $left"

E2E_KEEP= LIB=$LIB OUT="$E2E_DIR/killed" HANG=1 bash "$E2E_DIR/failing.sh" "$E2E_BIN" >/dev/null 2>&1 &
victim=$!
E2E_TIMEOUT=30 e2e_wait_until written "$E2E_DIR/killed"
kill -KILL "$victim"
wait "$victim" 2>/dev/null
# The reaper looks once a second.
for ((i = 0; i < 300; i++)); do
    nothing_left "$E2E_DIR/killed" && break
    sleep 0.1
done
left=$(left_behind "$E2E_DIR/killed")
[ -z "$left" ] || e2e_fail "a killed test left behind: $left"

e2e_pass "a failed test and a killed one leave no process, server or directory behind"
