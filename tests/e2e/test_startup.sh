# The program opens on the title screen at the usual and at an odd terminal
# size, quits on q leaving the terminal as it found it, and refuses a terminal
# it cannot drive with exit status 1, one line on stderr and no log.
source "$(dirname "$0")/lib.sh" "$1"

# expect_refusal WHY STDERR_LINE: the run ended 1, said so, and made no log.
expect_refusal() {
    local why=$1 line=$2 dir=$3
    local status
    status=$(cat "$dir/exit-status")
    [ "$status" = 1 ] || e2e_fail "$why: exit status $status, expected 1"
    [ "$(cat "$dir/stderr")" = "$line" ] || e2e_fail "$why: stderr was '$(cat "$dir/stderr")', expected '$line'"
    [ "$(wc -l <"$dir/stderr")" = 1 ] || e2e_fail "$why: stderr has more than one line"
    [ -e "$dir/quillmere.log" ] && e2e_fail "$why: a start that did not go ahead made a log"
    return 0
}

# TERM unset: no terminal is needed to find that out.
(cd "$E2E_DIR" && env -u TERM "$E2E_BIN" </dev/null >stdout 2>stderr; echo $? >exit-status)
expect_refusal "TERM unset" "quillmere: TERM is not set" "$E2E_DIR"
e2e_stop

# An unknown TERM on a real terminal.
e2e_start 80 24 TERM=xyz-unknown
e2e_wait_exit 10
expect_refusal "unknown TERM" "quillmere: cannot open the terminal (TERM=xyz-unknown)" "$E2E_DIR"
e2e_stop

for size in 80x24 59x17; do
    e2e_start "${size%x*}" "${size#*x}"
    e2e_wait_for "Press P to Play, Press Q to Quit" 10
    e2e_keys q
    e2e_expect_exit 0 10
    # The log is buffered, so it is complete only once the program has ended.
    e2e_log | grep -q 'started up all!!' || e2e_fail "$size: no 'started up all!!' in the log"
    grep -qw -- '-icanon' "$E2E_DIR/stty-after" && e2e_fail "$size: the terminal was left in raw mode"
    grep -qw -- '-echo' "$E2E_DIR/stty-after" && e2e_fail "$size: the terminal was left without echo"
    e2e_stop
done

e2e_pass "starts at 80x24 and 59x17, quits on q, refuses a terminal it cannot open"
