# The log's two files as the real program meets them: a second game in the
# same directory plays without a log and leaves the first game's whole; a
# start that does not go ahead, or only answers an option, leaves the last
# run's files as they were; QUILLMERE_LOG_DIR says where they go.
source "$(dirname "$0")/lib.sh" "$1"

# whole_log FILE WHAT: one run's log, unspliced: every line a record ending
# in CR LF, no hole of NUL bytes, one start and one end.
whole_log() {
    local file=$1 what=$2
    [ -s "$file" ] || e2e_fail "$what: no log at $file"
    [ "$(tr -d '\000' <"$file" | wc -c)" = "$(wc -c <"$file")" ] || e2e_fail "$what: NUL bytes in the log: spliced"
    grep -avq $'^Message: .*LOG_TIME:[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\r$' "$file" \
        && e2e_fail "$what: a torn line: $(grep -av $'LOG_TIME:[0-9:]*\r$' "$file" | head -n 1)"
    head -n 1 "$file" | grep -q '^Message: LogManger started successfully.LOG_TIME:' \
        || e2e_fail "$what: the log does not begin with its start"
    [ "$(grep -ac 'started up all!!' "$file")" = 1 ] || e2e_fail "$what: not one 'started up all!!'"
    tail -n 1 "$file" | grep -q '^Message: LogManger ended.LOG_TIME:' || e2e_fail "$what: the log does not end"
}

# --- Two games in one working directory ---
log_size() { stat -c %s "$E2E_DIR/quillmere.log" 2>/dev/null || echo 0; }
e2e_start 80 24
e2e_wait_for "Press P to Play" 15
# Play writes its log to the disk every second or so; the first game's has
# got there before the second starts.
e2e_keys p
log_written() { [ "$(log_size)" -gt 0 ]; }
E2E_TIMEOUT=30 e2e_wait_until log_written
mkdir "$E2E_DIR/second"
{
    printf 'cd %q\n' "$E2E_DIR"
    echo "trap ':' INT TERM HUP"
    printf '%q 2>second/stderr\n' "$E2E_BIN"
    echo 'echo $? > second/exit-status'
    echo "while kill -0 $$ 2>/dev/null; do sleep 1; done"
} >"$E2E_DIR/second/run.sh"
e2e_tmux new-session -d -s second -x 80 -y 24 "bash $E2E_DIR/second/run.sh" || e2e_fail "tmux could not start"
second_title() { e2e_tmux capture-pane -p -t second | grep -q "Press P to Play"; }
e2e_wait_until second_title
e2e_tmux send-keys -t second q
second_ended() { [ -f "$E2E_DIR/second/exit-status" ]; }
e2e_wait_until second_ended
[ "$(cat "$E2E_DIR/second/exit-status")" = 0 ] || e2e_fail "the second game ended $(cat "$E2E_DIR/second/exit-status")"
line="quillmere: no log was written: quillmere.log in the working directory is in use by another game"
[ "$(cat "$E2E_DIR/second/stderr")" = "$line" ] \
    || e2e_fail "the second game said '$(cat "$E2E_DIR/second/stderr")', expected '$line'"
# The first plays on, its log written past the point where the second began.
size_then=$(log_size)
log_grown() { [ "$(log_size)" -gt "$size_then" ]; }
E2E_TIMEOUT=30 e2e_wait_until log_grown
e2e_keys q
e2e_expect_exit 0 15
whole_log "$E2E_DIR/quillmere.log" "the first game"
e2e_stop
e2e_tmux kill-session -t second >/dev/null 2>&1

# --- Starts that do not go ahead leave the last run's files alone ---
plant_last_run() {
    printf 'Message: the last runLOG_TIME:01:02:03\r\n' >"$E2E_DIR/quillmere.log"
    printf 'Message: its older halfLOG_TIME:01:00:00\r\n' >"$E2E_DIR/quillmere.log.1"
    touch -d '2020-01-01 00:00' "$E2E_DIR/quillmere.log" "$E2E_DIR/quillmere.log.1"
    last_run=$(cd "$E2E_DIR" && stat -c '%n %s %Y' quillmere.log quillmere.log.1 && cat quillmere.log quillmere.log.1)
}
untouched() {
    [ "$(cd "$E2E_DIR" && stat -c '%n %s %Y' quillmere.log quillmere.log.1 && cat quillmere.log quillmere.log.1)" = "$last_run" ] \
        || e2e_fail "$1: the last run's log files were changed"
}

for run in "env -u TERM" "env TERM=screen-256color"; do
    plant_last_run
    (cd "$E2E_DIR" && $run "$E2E_BIN" </dev/null >/dev/null 2>&1) && e2e_fail "$run without a terminal: started"
    untouched "$run, no terminal"
done
for option in --help --version; do
    plant_last_run
    (cd "$E2E_DIR" && "$E2E_BIN" "$option" </dev/null >/dev/null 2>&1) || e2e_fail "$option failed"
    untouched "$option"
done
for term in dumb xyz-unknown; do
    plant_last_run
    e2e_start 80 24 TERM=$term
    e2e_expect_exit 1 10
    untouched "TERM=$term"
    e2e_stop
done

# --- QUILLMERE_LOG_DIR ---
mkdir "$E2E_DIR/logs"
e2e_start 80 24 QUILLMERE_LOG_DIR="$E2E_DIR/logs"
e2e_wait_for "Press P to Play" 15
e2e_keys q
e2e_expect_exit 0 15
whole_log "$E2E_DIR/logs/quillmere.log" "QUILLMERE_LOG_DIR"
[ -e "$E2E_DIR/quillmere.log" ] && e2e_fail "QUILLMERE_LOG_DIR: a log in the working directory too"
e2e_stop

for missing in "$E2E_DIR/nowhere" "$E2E_DIR/logs/quillmere.log"; do
    status=0
    (cd "$E2E_DIR" && QUILLMERE_LOG_DIR=$missing "$E2E_BIN" </dev/null >/dev/null 2>"$E2E_DIR/stderr") || status=$?
    [ "$status" = 1 ] || e2e_fail "QUILLMERE_LOG_DIR=$missing: exit status $status, expected 1"
    case $missing in
    */nowhere) why="which does not exist" ;;
    *) why="which is not a directory" ;;
    esac
    [ "$(cat "$E2E_DIR/stderr")" = "quillmere: cannot start: QUILLMERE_LOG_DIR names $missing, $why" ] \
        || e2e_fail "QUILLMERE_LOG_DIR=$missing: stderr was '$(cat "$E2E_DIR/stderr")'"
done
[ -e "$E2E_DIR/nowhere" ] && e2e_fail "a missing QUILLMERE_LOG_DIR was made"

e2e_pass "a second game leaves the first one's log whole; refused starts and options leave the last log alone; QUILLMERE_LOG_DIR"
