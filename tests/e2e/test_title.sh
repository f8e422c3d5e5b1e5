# The title on 80x24: the banner and prompt in place, in bold red; keys other
# than p, q, h and ? (and their capitals P and Q) do nothing; q ends the run
# with a complete log.
source "$(dirname "$0")/lib.sh" "$1"

e2e_start 80 24
e2e_wait_for "Press P to Play, Press Q to Quit" 10

# The banner as it stands on rows 9 to 15, from column 10: the art the unit
# tests hold the title to.
BANNER=$(readlink -f "$(dirname "$0")/../data/title-banner.txt")
[ "$(wc -l <"$BANNER")" = 7 ] || e2e_fail "the expected banner in $BANNER is not seven rows"

check_title() {
    local screen row y
    screen=$(e2e_screen)
    y=9
    while IFS= read -r row; do
        [ "$(sed -n "$((y + 1))p" <<<"$screen")" = "$(printf '%10s%s%10s' '' "$row" '')" ] \
            || e2e_fail "$1: banner row $y is not in place"
        y=$((y + 1))
    done <"$BANNER"
    [ "$(sed -n 18p <<<"$screen")" = "$(printf '%24s%s%24s' '' 'Press P to Play, Press Q to Quit' '')" ] \
        || e2e_fail "$1: the prompt is not on row 17 from column 24"
    local blank
    blank=$(printf '%80s' '')
    # Row 23 holds the key line, tested with the best score.
    for y in 0 8 16 18 22; do
        [ "$(sed -n "$((y + 1))p" <<<"$screen")" = "$blank" ] || e2e_fail "$1: row $y is not blank"
    done
}

check_title "at start"

# Bold red.
ansi=$(e2e_screen_ansi)
# tmux marks the start of each run of cells with its attributes: the banner
# rows, blanks included, from column 10, the prompt from column 24.
for start in 9:10 12:10 15:10 17:24; do
    y=${start%:*}
    sed -n "$((y + 1))p" <<<"$ansi" | grep -qE "^ {${start#*:}}"$'\e\\[1m\e\\[31m' \
        || e2e_fail "row $y is not bold red: $(sed -n "$((y + 1))p" <<<"$ansi" | cat -v)"
done

# x, H and a: the title stays, the game goes on.
e2e_keys x H a
deadline=$((SECONDS + 2))
while ((SECONDS < deadline)); do
    [ -f "$E2E_DIR/exit-status" ] && e2e_fail "the game ended on x, H or a"
    check_title "after x, H and a"
    sleep 0.1
done

e2e_keys q
e2e_expect_exit 0 10

log=$(tr -d '\r' <"$E2E_DIR/quillmere.log")
[ "$(grep -c 'GAMESTART HAS BEEN CREATED' <<<"$log")" = 4 ] \
    || e2e_fail "expected one GAMESTART record for each of x, H, a and q"
head -n 1 <<<"$log" | grep -qE '^Message: LogManger started successfully\.LOG_TIME:[0-9]{2}:[0-9]{2}:[0-9]{2}$' \
    || e2e_fail "the log does not open with 'LogManger started successfully.': $(head -n 1 <<<"$log")"
tail -n 1 <<<"$log" | grep -qE '^Message: LogManger ended\.LOG_TIME:[0-9]{2}:[0-9]{2}:[0-9]{2}$' \
    || e2e_fail "the log does not end with 'LogManger ended.': $(tail -n 1 <<<"$log")"

e2e_pass "title in place in bold red, x H a ignored, q exits 0 with a framed log"
