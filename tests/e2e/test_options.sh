# --help and --version answer on standard output and exit 0 without a
# terminal, a screen or a log; any other argument is ignored and the game
# plays as it always did.
source "$(dirname "$0")/lib.sh" "$1"

version=$(sed -nE 's/^project\(quillmere VERSION ([0-9.]+).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || e2e_fail "no version in CMakeLists.txt"

# answer OPTION: runs the game with OPTION away from any terminal; sets out.
answer() {
    local status
    out=$(cd "$E2E_DIR" && "$E2E_BIN" "$1" </dev/null 2>"$E2E_DIR/stderr") && status=0 || status=$?
    [ "$status" = 0 ] || e2e_fail "$1: exit status $status"
    [ -s "$E2E_DIR/stderr" ] && e2e_fail "$1: wrote to stderr: $(cat "$E2E_DIR/stderr")"
    [ -e "$E2E_DIR/quillmere.log" ] && e2e_fail "$1: opened the log"
    return 0
}

answer --version
[ "$out" = "quillmere $version" ] || e2e_fail "--version printed '$out', expected 'quillmere $version'"

answer --help
[ "$(head -n 1 <<<"$out")" = "Usage: quillmere [--help | --version]" ] || e2e_fail "--help: no usage line: $out"
for key in "p play" "q quit" "h or ? how to play" "cursor left, right" "z x c v" "pause and resume" \
    "steep drop" "only" "arrives ten seconds after p"; do
    grep -qF -- "$key" <<<"$out" || e2e_fail "--help does not name '$key'"
done
# Promises play does not keep.
for promise in "low and flat" "double score, shield"; do
    grep -qF -- "$promise" <<<"$out" && e2e_fail "--help still says '$promise'"
done

# The first of the two that comes decides; anything else is passed over.
answer --version --help
[ "$out" = "quillmere $version" ] || e2e_fail "--version --help printed '$out'"

E2E_BIN_GAME=$E2E_BIN
printf '#!/bin/sh\nexec %q --no-such-option extra words\n' "$E2E_BIN_GAME" >"$E2E_DIR/with-arguments"
chmod +x "$E2E_DIR/with-arguments"
E2E_BIN=$E2E_DIR/with-arguments
e2e_start 80 24
e2e_wait_for "Press P to Play, Press Q to Quit" 15
e2e_keys q
e2e_expect_exit 0 15

e2e_pass "--help and --version answer without a screen or a log; other arguments are ignored"
