# QUILLMERE_SEED: two games with one seed and the same keys write the same
# log from the wall manager's start, time stamps aside; another seed plays
# another game; a value that is no seed stops the start with one line.
source "$(dirname "$0")/lib.sh" "$1"

# A terminal tall enough that the character, left alone, slides down long
# past the first wave: spawns, power-ups and wall colours all draw picks.
COLS=80
ROWS=160

# play SEED NAME: a whole game with "p" its only key; its log from the wall
# manager's start, time stamps cut, in $E2E_DIR/NAME.
play() {
    e2e_start "$COLS" "$ROWS" QUILLMERE_SEED="$1"
    e2e_wait_for "Press P to Play" 15
    e2e_keys p
    e2e_wait_exit 120
    [ "$E2E_EXIT" = 0 ] || e2e_fail "seed $1: exit status $E2E_EXIT"
    e2e_log | grep -aq "^Message: Random picks from seed $(printf %010u "$1")LOG_TIME:" \
        || e2e_fail "seed $1: the log does not name the seed"
    e2e_log | tr -d '\r' | sed -n '/^Message: Wall manager starts/,$p' | sed 's/LOG_TIME:[0-9:]*$//' >"$E2E_DIR/$2"
    e2e_stop
}

# Off a terminal, a seed taken goes on to the terminal's refusal; one that
# is not a seed is refused first, and leaves no log.
complaint() { echo "quillmere: cannot start: QUILLMERE_SEED must be a whole number from 0 to 4294967295, not '$1'"; }
for value in "" 0 0042 4294967295 4294967296 -1 +7 " 7" "7 " 12x 0x1f abc; do
    rm -f "$E2E_DIR/quillmere.log"
    (cd "$E2E_DIR" && TERM=xterm QUILLMERE_SEED=$value "$E2E_BIN" </dev/null >/dev/null 2>"$E2E_DIR/err") && status=0 || status=$?
    [ "$status" = 1 ] || e2e_fail "QUILLMERE_SEED='$value' off a terminal: exit status $status"
    case $value in
    "" | 0 | 0042 | 4294967295) want="quillmere: standard input and output must be a terminal (TERM=xterm)" ;;
    *) want=$(complaint "$value") ;;
    esac
    [ "$(cat "$E2E_DIR/err")" = "$want" ] || e2e_fail "QUILLMERE_SEED='$value': stderr was '$(cat "$E2E_DIR/err")'"
    [ -e "$E2E_DIR/quillmere.log" ] && e2e_fail "QUILLMERE_SEED='$value': a log was made"
done
# On a terminal: the terminal is left as it was.
e2e_start 80 24 QUILLMERE_SEED=-5
e2e_expect_exit 1 15
[ "$(cat "$E2E_DIR/stderr")" = "$(complaint -5)" ] || e2e_fail "QUILLMERE_SEED=-5 on a terminal: stderr was '$(cat "$E2E_DIR/stderr")'"
grep -qw -- '-icanon' "$E2E_DIR/stty-after" && e2e_fail "QUILLMERE_SEED=-5: the terminal was left in raw mode"
e2e_stop

play 1234 first
play 1234 second
play 4321 other
cmp -s "$E2E_DIR/first" "$E2E_DIR/second" \
    || e2e_fail "one seed, two games: $(diff "$E2E_DIR/first" "$E2E_DIR/second" | head -n 10)"
# The first wave's objects listen for collisions; before it, nothing does.
grep -q 'event_name is __collision__' "$E2E_DIR/first" || e2e_fail "the first wave never came in the game of seed 1234"
cmp -s "$E2E_DIR/first" "$E2E_DIR/other" && e2e_fail "seeds 1234 and 4321 played the same game"
e2e_pass "seed 1234 twice: the same $(wc -l <"$E2E_DIR/first") records; seed 4321 another game"
