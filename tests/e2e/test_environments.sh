# Terminals the game cannot drive make it exit 1 at once with one line on
# stderr and no log; a terminal without colours plays in
# monochrome; a log that cannot be created leaves the game running without a
# log, and anything planted under the log's name stops it with exit 1 and
# one line on stderr, the planted thing left as it was.
source "$(dirname "$0")/lib.sh" "$1"

GAME_BIN=$E2E_BIN

# A wrapper as the program, to run it in surroundings the pane cannot give:
# in the directory LOGDIR, with a stream other than the terminal, or without
# root's privileges, which would override a read-only directory.
cat >"$E2E_DIR/wrapper" <<'SHELL'
#!/bin/sh
cd "${LOGDIR:-.}" || exit 99
[ -n "${STDOUT_FILE:-}" ] && exec >"$STDOUT_FILE"
[ -n "${STDIN_NULL:-}" ] && exec </dev/null
if [ -n "${AS_NOBODY:-}" ] && [ "$(id -u)" = 0 ]; then
    # The suppressions of a sanitizer build may lie where nobody can read.
    unset LSAN_OPTIONS
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$GAME"
fi
exec "$GAME"
SHELL
chmod +x "$E2E_DIR/wrapper"
# Where nobody can reach the program: the clone may lie under a private home.
cp "$GAME_BIN" "$E2E_DIR/quillmere"
chmod 755 "$E2E_DIR" "$E2E_DIR/quillmere"
GAME_BIN=$E2E_DIR/quillmere
E2E_BIN=$E2E_DIR/wrapper

# expect_refusal WHY LINE: the run ended 1, said why in one line and made
# no log.
expect_refusal() {
    local why=$1 line=$2
    e2e_expect_exit 1 10
    [ "$(cat "$E2E_DIR/stderr")" = "$line" ] \
        || e2e_fail "$why: stderr was '$(cat "$E2E_DIR/stderr")', expected '$line'"
    [ -e "$E2E_DIR/quillmere.log" ] && e2e_fail "$why: a start that did not go ahead made a log"
    return 0
}

# A terminal without cursor addressing: refused before the first frame.
e2e_start 80 24 GAME="$GAME_BIN" TERM=dumb
expect_refusal "TERM=dumb" "quillmere: the terminal cannot move the cursor (TERM=dumb)"
e2e_stop

# Standard output, then standard input, not a terminal.
for stream in STDOUT_FILE=out STDIN_NULL=1; do
    e2e_start 80 24 GAME="$GAME_BIN" "$stream"
    expect_refusal "$stream" "quillmere: standard input and output must be a terminal (TERM=screen-256color)"
    e2e_stop
done

# No colours: the game still starts, plays and quits; nothing is coloured.
for term in vt100 vt220; do
    e2e_start 80 24 GAME="$GAME_BIN" TERM=$term
    e2e_wait_for "Press P to Play" 15
    e2e_keys p
    e2e_wait_for "SCORE" 15
    e2e_screen_ansi | grep -qE $'\e\\[[0-9;]*3[1-7]m' && e2e_fail "TERM=$term: coloured output on a terminal without colours"
    kill -TERM "$(e2e_pid)"
    e2e_expect_exit 143 15
    e2e_stop
done


# play_without_log CASE ENV...: the game runs and quits with 0 although its
# log cannot be written where it stands.
play_without_log() {
    local what=$1
    shift
    e2e_start 80 24 GAME="$GAME_BIN" "$@"
    e2e_wait_for "Press P to Play" 15
    e2e_keys q
    e2e_expect_exit 0 15
    [ -s "$E2E_DIR/stderr" ] && e2e_fail "$what: wrote to stderr: $(cat "$E2E_DIR/stderr")"
    e2e_stop
}

# refused_log CASE KIND: the game in LOGDIR, where quillmere.log is planted,
# ends at once with 1, says why, and gives the terminal back as it was.
refused_log() {
    local what=$1 kind=$2
    e2e_start 80 24 GAME="$GAME_BIN" LOGDIR="$E2E_DIR/planted"
    e2e_expect_exit 1 15
    local line="quillmere: cannot start: quillmere.log in the working directory $kind"
    [ "$(cat "$E2E_DIR/stderr")" = "$line" ] \
        || e2e_fail "$what: stderr was '$(cat "$E2E_DIR/stderr")', expected '$line'"
    grep -qw -- '-echo' "$E2E_DIR/stty-after" && e2e_fail "$what: the terminal was left without echo"
    grep -qw -- 'icanon' "$E2E_DIR/stty-after" || e2e_fail "$what: the terminal was left without line mode"
    e2e_stop
}

echo "precious" >"$E2E_DIR/precious"
plant() { rm -rf "$E2E_DIR/planted" && mkdir -p "$E2E_DIR/planted" && "$@"; }

plant mkdir "$E2E_DIR/planted/quillmere.log"
refused_log "a directory named quillmere.log" "is a directory, not a regular file"
[ -d "$E2E_DIR/planted/quillmere.log" ] || e2e_fail "the directory named quillmere.log was replaced"

plant ln -s "$E2E_DIR/precious" "$E2E_DIR/planted/quillmere.log"
refused_log "a symbolic link named quillmere.log" "is a symbolic link, not a regular file"

plant mkfifo "$E2E_DIR/planted/quillmere.log"
refused_log "a FIFO named quillmere.log" "is a FIFO, not a regular file"
[ -p "$E2E_DIR/planted/quillmere.log" ] || e2e_fail "the FIFO named quillmere.log was replaced"

plant ln "$E2E_DIR/precious" "$E2E_DIR/planted/quillmere.log"
refused_log "a hard link named quillmere.log" "has 2 links: another file shares it"
[ "$(cat "$E2E_DIR/precious")" = precious ] || e2e_fail "the log was written through a link"

mkdir -p "$E2E_DIR/readonly"
chmod 555 "$E2E_DIR/readonly"
play_without_log "a read-only directory" LOGDIR="$E2E_DIR/readonly" AS_NOBODY=1
[ -e "$E2E_DIR/readonly/quillmere.log" ] && e2e_fail "a log appeared in the read-only directory"

e2e_pass "refuses dumb and non-terminal streams, plays in monochrome, runs without a log it cannot create, refuses a planted log"
