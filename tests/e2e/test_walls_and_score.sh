# After p on 80x24: the title is gone, the walls stand as two gapless columns
# 26 and 53 from row 1 down, and the score rises by one every 30 frames.
source "$(dirname "$0")/lib.sh" "$1"

e2e_start 80 24
e2e_wait_for "Press P to Play, Press Q to Quit" 10
e2e_keys p

# column_from X FIRST LAST: the characters of column X on rows FIRST to LAST.
column_from() {
    e2e_screen | sed -n "$(($2 + 1)),$(($3 + 1))p" | cut -c "$(($1 + 1))" | tr -d '\n'
}

title_gone() {
    local screen
    screen=$(e2e_screen)
    ! grep -q 'Press P to Play' <<<"$screen" && ! grep -qF '/:::::\' <<<"$screen"
}

walls_reach_row() {
    [ "$(e2e_char 26 "$1")" = "@" ] && [ "$(e2e_char 53 "$1")" = "@" ]
}

e2e_wait_until title_gone
e2e_wait_until walls_reach_row 23

# The player arrives after about ten seconds; check the columns well before.
full=$(printf '@%.0s' $(seq 1 23))
for x in 26 53; do
    [ "$(column_from "$x" 0 0)" = " " ] || e2e_fail "a wall shows on row 0 in column $x"
    [ "$(column_from "$x" 1 23)" = "$full" ] || e2e_fail "column $x has a gap: '$(column_from "$x" 1 23)'"
done

[ "$(e2e_row 9 | cut -c 59-63)" = "SCORE" ] || e2e_fail "no SCORE on row 9 from column 58"

# score: the number in the score line, which starts in column 54.
score() {
    e2e_row 10 | cut -c 55- | sed -nE 's/^\|     ([0-9]+)    \|.*/\1/p'
}
score_at_least() {
    local now
    now=$(score)
    [ -n "$now" ] && [ "$now" -ge "$1" ]
}

# One point every 30 frames, checked against the log's count of frames at
# a click: the score shown before the click was earned by then, and the one
# shown once the log holds the click was not yet exceeded. Neither depends on
# how fast the machine is.
check_score_at_click() {
    local before after frames clicks
    before=$(score)
    clicks=$(e2e_clicks)
    e2e_click
    E2E_TIMEOUT=30 e2e_wait_until log_has_clicks $((clicks + 1))
    after=$(score)
    [ -n "$before" ] && [ -n "$after" ] || e2e_fail "no score on the screen"
    bounds+=("$before $after")
    echo "click at score $before, in the log at score $after"
}
log_has_clicks() { (($(e2e_clicks) >= $1)); }

bounds=()
E2E_TIMEOUT=15 e2e_wait_until score_at_least 2
check_score_at_click
E2E_TIMEOUT=15 e2e_wait_until score_at_least 5
check_score_at_click
title_gone || e2e_fail "the title came back"
e2e_keys q
e2e_expect_exit 0 15
for i in 1 2; do
    read -r before after <<<"${bounds[i - 1]}"
    frames=$(e2e_frames_to "$i")
    [ -n "$frames" ] || e2e_fail "click $i is not in the log"
    ((frames >= 30 * before && frames < 30 * (after + 1))) \
        || e2e_fail "click $i came $frames frames after p with the score at $before, then $after: not one point per 30 frames"
done

e2e_pass "walls in columns 26 and 53 from row 1, one point every 30 frames"
