# The how-to-play page at 80x24, 120x40 and 40x12: h opens it over the
# title, any key but q goes back, "?" opens it too and Q quits from it; on
# the title P starts a game as p does, and in play Q quits as q does.
source "$(dirname "$0")/lib.sh" "$1"

page_shown() { e2e_screen | grep -q 'VORKAN: how to play'; }
title_shown() { e2e_screen | grep -q 'Press P to Play, Press Q to Quit'; }
# The figures of the page, each named beside its own glyphs.
figures_shown() {
    local screen
    screen=$(e2e_screen)
    grep -qF -- '-X- star     |\/| block  H  H wall box' <<<"$screen" \
        && grep -qF ' |           |/\|         VVV' <<<"$screen" \
        && grep -qF '|2| double score |X| shield  |S| super' <<<"$screen"
}

for size in 80x24 120x40 40x12; do
    e2e_start "${size%x*}" "${size#*x}"
    e2e_wait_for 'Press P to Play' 15
    e2e_keys h
    e2e_wait_until page_shown
    title_shown && e2e_fail "$size: the title is drawn under the page"
    figures_shown || e2e_fail "$size: the page's figures are not all there: $(e2e_screen)"
    e2e_screen | grep -q 'ten seconds after p' || e2e_fail "$size: the page does not say when the character arrives"
    e2e_keys x
    e2e_wait_until title_shown
    page_shown && e2e_fail "$size: the page stayed after a key"
    e2e_keys '?'
    e2e_wait_until page_shown
    e2e_keys Q
    e2e_expect_exit 0 10
    [ -s "$E2E_DIR/stderr" ] && e2e_fail "$size: the game wrote to stderr: $(cat "$E2E_DIR/stderr")"
    # One record for each of the four keys the title was handed.
    [ "$(e2e_log | grep -c '^Message: GAMESTART HAS BEEN CREATED')" = 4 ] \
        || e2e_fail "$size: the title was not handed h, x, ? and Q once each"
    e2e_stop
    e2e_pass "$size: h opens the page, x goes back, ? opens it again, Q quits from it"
done

e2e_start 80 24
e2e_wait_for 'Press P to Play' 15
e2e_keys P
e2e_wait_for 'SCORE' 15
e2e_keys Q
e2e_expect_exit 0 10
[ "$(e2e_log | grep -c '^Message: Shutting down everyting')" = 1 ] || e2e_fail "Q in play: not one shut-down"
e2e_stop
e2e_pass "P starts a game from the title and Q quits it"
