# -h/--help and -V/--version answer on standard output and exit 0; anything
# else on the command line is refused the GNU way with status 2. None of them
# opens the screen or touches the log, on a terminal or off one; an answer
# that cannot be written ends 1 and says why.
source "$(dirname "$0")/lib.sh" "$1"

SOURCE_DIR=$(dirname "$0")/../..
version=$(sed -nE 's/^project\(quillmere VERSION ([0-9.]+).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")
[ -n "$version" ] || e2e_fail "no version in CMakeLists.txt"
holder=$(sed -nE 's/^Copyright \([cC]\) (.*)$/\1/p' "$SOURCE_DIR/LICENSE")
[ -n "$holder" ] || e2e_fail "no copyright line in LICENSE"

# A log of an earlier game, which nothing here may change.
plant_log() {
    printf 'Message: an earlier game\r\n' >"$E2E_DIR/quillmere.log"
    printf 'Message: an older game\r\n' >"$E2E_DIR/quillmere.log.1"
    cp "$E2E_DIR/quillmere.log" "$E2E_DIR/log-before"
    cp "$E2E_DIR/quillmere.log.1" "$E2E_DIR/log1-before"
}
log_untouched() {
    cmp -s "$E2E_DIR/quillmere.log" "$E2E_DIR/log-before" && cmp -s "$E2E_DIR/quillmere.log.1" "$E2E_DIR/log1-before"
}

# run ARGUMENT...: the game away from any terminal; sets status, out and err.
run() {
    plant_log
    out=$(cd "$E2E_DIR" && "$E2E_BIN" "$@" </dev/null 2>"$E2E_DIR/err") && status=0 || status=$?
    err=$(cat "$E2E_DIR/err")
    log_untouched || e2e_fail "$*: the log was touched"
}

# answer OPTION...: an answer, with nothing on stderr.
answer() {
    run "$@"
    [ "$status" = 0 ] || e2e_fail "$*: exit status $status"
    [ -z "$err" ] || e2e_fail "$*: wrote to stderr: $err"
}

expected_version=$(printf 'quillmere %s\nCopyright (C) %s' "$version" "$holder")
for option in --version -V --vers; do
    answer "$option"
    [ "$(head -n 2 <<<"$out")" = "$expected_version" ] || e2e_fail "$option printed '$out'"
    sed -n 3p <<<"$out" | grep -q '^License: MIT (Expat) ' || e2e_fail "$option: no licence line: '$out'"
done
grep -qx 'License: Expat' "$SOURCE_DIR/packaging/copyright.in" || e2e_fail "the package's licence is no longer Expat"

answer --help
help=$out
[ "$(head -n 1 <<<"$help")" = "Usage: quillmere [-h | --help | -V | --version]" ] \
    || e2e_fail "--help: no usage line: $help"
for key in "p play" "q quit" "h or ? how to play" "cursor left, right" "z x c v" "pause and resume" \
    "steep drop" "only" "arrives ten seconds after p" "-h, --help" "-V, --version" "QUILLMERE_SEED=N"; do
    grep -qF -- "$key" <<<"$help" || e2e_fail "--help does not name '$key'"
done
# Promises play does not keep.
for promise in "low and flat" "double score, shield"; do
    grep -qF -- "$promise" <<<"$help" && e2e_fail "--help still says '$promise'"
done
answer -h
[ "$out" = "$help" ] || e2e_fail "-h is not --help"

# The first of them that comes decides, as getopt reads them.
answer --version --help
[ "$(head -n 1 <<<"$out")" = "quillmere $version" ] || e2e_fail "--version --help printed '$out'"
answer extra --help
[ "$out" = "$help" ] || e2e_fail "an operand before --help: '$out'"

# refused ARGUMENT LINE: exit 2 with LINE and the pointer to --help on stderr.
refused() {
    local argument=$1 line=$2
    run "$argument"
    [ "$status" = 2 ] || e2e_fail "'$argument': exit status $status, expected 2"
    [ -z "$out" ] || e2e_fail "'$argument': wrote to stdout: $out"
    [ "$err" = "$(printf '%s\n%s' "$line" "Try 'quillmere --help' for more information.")" ] \
        || e2e_fail "'$argument': stderr was '$err'"
}
refused --bogus "quillmere: unrecognized option '--bogus'"
refused --help=all "quillmere: option '--help' doesn't allow an argument"
refused -x "quillmere: invalid option -- 'x'"
refused foo "quillmere: extra operand 'foo'"

# An answer nobody can read is a failure.
for option in --help --version; do
    (cd "$E2E_DIR" && "$E2E_BIN" "$option" </dev/null >/dev/full 2>"$E2E_DIR/err") && status=0 || status=$?
    [ "$status" = 1 ] || e2e_fail "$option >/dev/full: exit status $status, expected 1"
    [ "$(cat "$E2E_DIR/err")" = "quillmere: write error: No space left on device" ] \
        || e2e_fail "$option >/dev/full: stderr was '$(cat "$E2E_DIR/err")'"
done
e2e_pass "answers, refusals and a full output, off a terminal, with the log untouched"

# On a real terminal, where before they started a game and emptied the log.
GAME=$E2E_BIN
with_arguments() {
    printf '#!/bin/sh\nexec %q %s\n' "$GAME" "$*" >"$E2E_DIR/with-arguments"
    chmod +x "$E2E_DIR/with-arguments"
    E2E_BIN=$E2E_DIR/with-arguments
}
for case in "-h:0" "--bogus:2" "foo:2"; do
    with_arguments "${case%:*}"
    plant_log
    e2e_start 80 24
    e2e_expect_exit "${case#*:}" 10
    log_untouched || e2e_fail "${case%:*} on a terminal: the log was touched"
    grep -qw -- '-icanon' "$E2E_DIR/stty-after" && e2e_fail "${case%:*}: the terminal was left in raw mode"
    e2e_stop
done

# "--" ends the options, and nothing follows: the game plays.
with_arguments --
e2e_start 80 24
e2e_wait_for "Press P to Play, Press Q to Quit" 15
e2e_keys q
e2e_expect_exit 0 15

e2e_pass "options answered and refused on a terminal without a screen or the log; -- plays"
