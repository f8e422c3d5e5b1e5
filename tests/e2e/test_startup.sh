# The program opens on the title screen at the usual and at an odd terminal
# size, quits on q leaving the terminal as it found it, and refuses a terminal
# it cannot drive with exit status 1, one line on stderr and no log;
# short of memory, it answers --version and says why a start failed.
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

# Under a limit on the address space, from a little room to enough. The
# sanitizers' shadow memory cannot live under such a limit.
if grep -qa __asan_init "$E2E_BIN"; then
    e2e_pass "starts at 80x24 and 59x17, quits on q, refuses a terminal it cannot open (no limits: a sanitizer build)"
    exit 0
fi

# Nothing is reserved before an option is answered.
out=$(bash -c 'ulimit -v 20480; exec "$0" --version' "$E2E_BIN" </dev/null 2>&1) && status=0 || status=$?
[ "$status" = 0 ] || e2e_fail "--version under ulimit -v 20480: exit status $status: $out"
[ "$(head -n 1 <<<"$out")" = "quillmere $(sed -nE 's/^project\(quillmere VERSION ([0-9.]+).*/\1/p' \
    "$(dirname "$0")/../../CMakeLists.txt")" ] || e2e_fail "--version under ulimit -v 20480 printed '$out'"

# A 400x400 terminal from script(1), with q typed until the game ends, so
# that a start that succeeds quits on the title. Each start that fails says
# why in one line, with the terminal given back: the alternate screen left
# as often as it was entered.
said_later=0
started=0
for ((kib = 4096; kib <= 65536 && !started; kib += 2048)); do
    rm -f "$E2E_DIR/room-stderr" "$E2E_DIR/room-tty"
    status=0
    (for ((i = 0; i < 100; i++)); do printf q; sleep 0.2; done) 2>/dev/null \
        | (cd "$E2E_DIR" && TERM=xterm-256color timeout 30 script -qefc \
            "stty rows 400 cols 400; ulimit -v $kib; exec '$E2E_BIN' 2>'$E2E_DIR/room-stderr'" \
            "$E2E_DIR/room-tty" >/dev/null) || status=$?
    said=$(cat "$E2E_DIR/room-stderr" 2>/dev/null)
    entered=$(grep -ao $'\e\[?1049h' "$E2E_DIR/room-tty" | wc -l)
    left=$(grep -ao $'\e\[?1049l' "$E2E_DIR/room-tty" | wc -l)
    [ "$entered" = "$left" ] || e2e_fail "ulimit -v $kib: the alternate screen entered $entered times, left $left"
    if [ "$status" = 0 ]; then
        started=1
        continue
    fi
    # Linked against the system's shared C++ runtime, the game may find no
    # room before its own code runs: the loader's refusal is no start of ours.
    if [ "$status" = 127 ] && ((entered == 0)) && [[ "$said" == *"error while loading shared libraries"* ]]; then
        continue
    fi
    [ "$status" = 1 ] || e2e_fail "ulimit -v $kib: exit status $status, expected 1 (stderr: '$said')"
    [ "$(wc -l <<<"$said")" = 1 ] && [[ "$said" == "quillmere: "* ]] \
        || e2e_fail "ulimit -v $kib: a failed start said '$said', not one line"
    ((entered > 0)) && [[ "$said" == "quillmere: cannot start: "*": out of memory" ]] && said_later=$((said_later + 1))
done
((started)) || e2e_fail "no start had room enough under ulimit -v $kib"
((said_later > 0)) || e2e_fail "no start failed once the screen was up"
e2e_pass "starts at 80x24 and 59x17, quits on q, refuses a terminal it cannot open, says why a start without room failed"
