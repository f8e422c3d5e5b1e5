#!/bin/bash
# The player character in the real game at 80x60: it is thrown onto the left
# wall ten seconds after "p", slides out of the bottom if left alone and the
# game ends; with the cursor keys it crosses between the walls, and a leap
# towards the wall it is on does nothing; "c" starts a super phase that the
# walls fall through; "q" quits. Keys that must meet the character in a
# given state go to a paused game with e2e_step, so that they reach it at a
# known frame however busy the machine is.
source "$(dirname "$0")/lib.sh" "$1"

COLS=80
ROWS=60
# On 80 columns the character rests in columns 27 and 52, beside the walls
# in 26 and 53; the pause line covers the middle row.
LEFT=27
RIGHT=52
MIDDLE=$((ROWS / 2))
# Thrown from the middle, it lands 18 rows higher after its third step, then
# slides a row every second step.
LANDING_ROW=$((ROWS / 2 - 18))

# resting_row COL [SCREEN]: the row of the character's body resting in
# column COL ("\" over "O" over "/" on the left wall, "/" over "O" over "\"
# on the right), or nothing; on SCREEN when given, else on a fresh capture.
# On a paused screen a cell of it may lie under the pause line.
resting_row() {
    local col=$1 screen head tail mid=-1
    screen=${2-$(e2e_screen)}
    if [ "$col" = "$LEFT" ]; then head='\' tail='/'; else head='/' tail='\'; fi
    [[ $screen == *PAUSED* ]] && mid=$MIDDLE
    # Through the environment: awk -v reads escapes, and the awks differ
    # on a lone backslash.
    C=$((col + 1)) HEAD=$head TAIL=$tail MID=$mid awk '
        BEGIN { c = ENVIRON["C"]; head = ENVIRON["HEAD"]; tail = ENVIRON["TAIL"]; mid = ENVIRON["MID"] + 0 }
        { row[NR - 1] = substr($0, c, 1) }
        function is(y, glyph) { return row[y] == glyph || y == mid }
        END {
            for (y = 0; y + 1 < NR; y++)
                if (is(y, "O") && is(y + 1, tail) && (y != mid || row[y - 1] == head)) { print y; exit }
        }' <<<"$screen"
}

# in_corridor [SCREEN]: a body drawn between the resting columns.
in_corridor() { cut -c $((LEFT + 2))-$((RIGHT)) <<<"${1-$(e2e_screen)}" | grep -q 'O'; }

# The frames from "p" to the character's creation (the first interest in
# keys registered after the frame of p, whose own are the play controls');
# read once the game has ended.
frames_to_character() {
    e2e_log | awk '
        /update member/ { frame++ }
        /^Message: Wall manager starts/ && !started { p = frame; started = 1 }
        started && frame > p && /^Message: (INSERT:)?event#[0-9]+, event_name is __keyboard__/ { print frame - p; exit }'
}

wait_resting() {
    local col=$1 timeout=$2 deadline=$((SECONDS + $2))
    while ((SECONDS < deadline)); do
        [ -n "$(resting_row "$col")" ] && return 0
        sleep 0.05
    done
    e2e_fail "no character resting in column $col within ${timeout}s"
}

# start_game: a game whose character has just landed on the left wall, held
# in a pause; its row in $row. It has slid for three seconds before it drops
# out: time enough to see it, and the pause keeps it.
start_game() {
    e2e_start "$COLS" "$ROWS"
    e2e_wait_for 'Press P to Play' 15
    e2e_keys p
    wait_resting "$LEFT" 40
    e2e_pause
    row=$(resting_row "$LEFT" "$E2E_HELD")
    [ -n "$row" ] || e2e_fail "paused after the character had left the left wall"
}

# step_to ROW: two frames at a time until the character rests on the left
# wall at ROW or below.
step_to() {
    while ((row < $1)); do
        e2e_step
        row=$(resting_row "$LEFT" "$E2E_HELD")
        [ -n "$row" ] || e2e_fail "the character left the left wall without a key"
    done
}

# Left alone: it slides down with the wall, drops out, and the banner ends the game.
e2e_start "$COLS" "$ROWS"
e2e_wait_for 'Press P to Play' 15
e2e_keys p
wait_resting "$LEFT" 40
first=$(resting_row "$LEFT")
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)); do
    # One capture per look: the character may slide out between two.
    screen=$(e2e_screen)
    now=$(resting_row "$LEFT" "$screen")
    [ -n "$now" ] || break
    ((now >= first)) || e2e_fail "the character rose from row $first to $now while resting"
    in_corridor "$screen" && e2e_fail "the character left the wall without a key"
    sleep 0.05
done
[ -z "$(resting_row "$LEFT")" ] || e2e_fail "the character did not slide out within 30 s"
e2e_wait_for '/::L_L_' 15
e2e_expect_exit 0 15
# The factory's 300th step, the frame of "p" being its first.
frames=$(frames_to_character)
[ "$frames" = 299 ] || e2e_fail "the character came ${frames:-no} frames after the frame of p, expected 299"
e2e_pass "the character comes 300 frames after p; left alone it slides out and the game ends with status 0"
e2e_stop

# With keys: right crosses to the right wall, left comes back, left again is
# refused. A leap takes three steps and lands twelve rows higher, so the
# character first slides to where two leaps keep it on the screen.
start_game
step_to 27
e2e_step Right
in_corridor "$E2E_HELD" || e2e_fail "cursor right on the left wall did not launch a leap"
e2e_step
crossed=$(resting_row "$RIGHT" "$E2E_HELD")
[ -n "$crossed" ] || e2e_fail "the leap from the left wall did not land on the right one"
((crossed < row)) || e2e_fail "the leap from row $row landed on row $crossed, not higher"
e2e_step Left
in_corridor "$E2E_HELD" || e2e_fail "cursor left on the right wall did not launch a leap"
e2e_step
row=$(resting_row "$LEFT" "$E2E_HELD")
[ -n "$row" ] || e2e_fail "the leap back did not land on the left wall"
# Refused: two frames slide it one row, as if no key had come.
for i in 1 2; do
    e2e_step Left
    in_corridor "$E2E_HELD" && e2e_fail "cursor left on the left wall launched a leap"
    now=$(resting_row "$LEFT" "$E2E_HELD")
    [ "$now" = $((row + 1)) ] || e2e_fail "cursor left on the left wall moved the character from row $row to '${now}'"
    row=$now
done
e2e_keys q
e2e_expect_exit 0 15
e2e_pass "cursor keys cross between the walls, a refused leap does nothing, q quits with status 0"
e2e_stop

# "c" on a wall starts the super phase: the character hovers across the wall
# columns, and the walls fall through it. A held wall column would never
# catch up, and walls would pile up on the top row, which never shows one.
#
# With t the power timer (the character's steps) when the phase starts, it
# moves a column a step, reversing at every multiple of 30, so it swings
# between columns 27 - t % 30 and 57 - t % 30 for 300 - t steps: c goes in
# where t % 30 is near 15, beyond the left wall for a dozen steps a swing.
# On the wall t is 2 * (row - LANDING_ROW) + 2, or one more.
top_row_clear() { [[ $(head -n 1 <<<"$1") != *@* ]]; }
beyond_a_wall() {
    # The hovering body, "O" with "\" to its right, beyond a wall column;
    # only the character draws an "O" followed by a "\".
    awk '{ p = index($0, "O\\") } p && (p - 1 <= 24 || p - 1 >= 54) { found = 1 } END { exit !found }' <<<"$1"
}
start_game
target=$row
while (((2 * (target - LANDING_ROW) + 2) % 30 < 12 || (2 * (target - LANDING_ROW) + 2) % 30 > 17)); do
    target=$((target + 1))
done
((target < ROWS - 4)) || e2e_fail "paused too late to place c: the character rests on row $row"
step_to "$target"
e2e_step c
crossed=""
for ((i = 0; i < 40 && !crossed; i++)); do
    e2e_step
    top_row_clear "$E2E_HELD" || e2e_fail "a wall stuck on the top row during the super phase: '$(head -n 1 <<<"$E2E_HELD")'"
    beyond_a_wall "$E2E_HELD" && crossed=$i
done
[ -n "$crossed" ] || e2e_fail "the super character never crossed a wall column in 80 frames (c at row $row)"
# Then at its own pace, watched for walls held back.
e2e_keys p
deadline=$((SECONDS + 4))
while ((SECONDS < deadline)); do
    screen=$(e2e_screen)
    top_row_clear "$screen" || e2e_fail "a wall stuck on the top row during the super phase: '$(head -n 1 <<<"$screen")'"
    sleep 0.05
done
e2e_keys q
e2e_expect_exit 0 15
e2e_pass "the walls fall through a super character beyond a wall column and none stays on the top row (c at row $row)"
