#!/bin/bash
# The player character in the real game at 80x24: it is thrown onto the left
# wall about ten seconds after "p", slides out of the bottom if left alone and
# the game ends; with the cursor keys it crosses between the walls; "q" quits.
source "$(dirname "$0")/lib.sh" "$1"

# On 80 columns the character rests in columns 27 and 52.
LEFT=27
RIGHT=52

# The row of the character's body resting in column $1 (the vertical shape:
# "O" with "/" below on the left wall, "\" below on the right wall), or nothing.
resting_row() {
    local col=$1 below
    [ "$col" = "$LEFT" ] && below='/' || below='\'
    e2e_screen | awk -v c=$((col + 1)) -v b="$below" '
        { row[NR - 1] = substr($0, c, 1) }
        END { for (y = 0; y + 1 < NR; y++) if (row[y] == "O" && row[y + 1] == b) { print y; exit } }'
}

# Any character body drawn in the corridor between the resting columns.
in_corridor() { e2e_screen | cut -c $((LEFT + 2))-$((RIGHT)) | grep -q 'O'; }

wait_resting() {
    local col=$1 timeout=$2 deadline=$((SECONDS + $2))
    while ((SECONDS < deadline)); do
        [ -n "$(resting_row "$col")" ] && return 0
        sleep 0.05
    done
    e2e_fail "no character resting in column $col within ${timeout}s"
}

start_game() {
    e2e_start 80 24
    e2e_wait_for 'Press P to Play' 10
    e2e_keys p
    local start=$SECONDS
    # 300 frames of 33 ms pass before the factory throws the character in.
    wait_resting "$LEFT" 20
    local waited=$((SECONDS - start))
    ((waited >= 8)) || e2e_fail "the character came after ${waited}s, expected about 10"
}

# Left alone: it slides down with the wall, drops out, and the banner ends the game.
start_game
first=$(resting_row "$LEFT")
deadline=$((SECONDS + 5))
while ((SECONDS < deadline)); do
    # One capture per look: the character may slide out between two.
    now=$(resting_row "$LEFT")
    [ -n "$now" ] || break
    ((now >= first)) || e2e_fail "the character rose from row $first to $now while resting"
    in_corridor && e2e_fail "the character left the wall without a key"
    sleep 0.05
done
[ -z "$(resting_row "$LEFT")" ] || e2e_fail "the character did not slide out within 5s"
e2e_wait_for '/::L_L_' 5
e2e_expect_exit 0 10
e2e_pass "unattended character slides out and the game ends with status 0"
e2e_stop

# With keys: right crosses to the right wall, left comes back, left again is refused.
start_game
e2e_keys Right
wait_resting "$RIGHT" 3
e2e_keys Left
wait_resting "$LEFT" 3
# A refused jump neither crosses nor hops: the row only grows with the slide.
last=$(resting_row "$LEFT")
e2e_keys Left
deadline=$((SECONDS + 1))
while ((SECONDS < deadline)); do
    in_corridor && e2e_fail "cursor left on the left wall launched a jump"
    [ -n "$(resting_row "$RIGHT")" ] && e2e_fail "cursor left on the left wall moved the character"
    now=$(resting_row "$LEFT")
    if [ -n "$now" ]; then
        ((now >= last)) || e2e_fail "cursor left on the left wall lifted the character from row $last to $now"
        last=$now
    fi
    sleep 0.05
done
[ -n "$(resting_row "$LEFT")" ] || e2e_fail "the character is no longer resting on the left wall"
e2e_keys q
e2e_expect_exit 0 5
e2e_pass "cursor keys cross between the walls, a refused jump does nothing, q quits with status 0"
e2e_stop

# "c" on a wall starts the super phase: the character hovers across the wall
# columns, and the walls fall through it. A held wall column would never
# catch up, and walls would pile up on the top row, which never shows one.
start_game
# Low enough that walls stand above it in their columns.
slid_to_row_8() {
    local row
    row=$(resting_row "$LEFT")
    [ -n "$row" ] && ((row >= 8))
}
e2e_wait_until slid_to_row_8
e2e_keys c
crossed=""
deadline=$((SECONDS + 6))
while ((SECONDS < deadline)); do
    screen=$(e2e_screen)
    top=$(head -n 1 <<<"$screen")
    [[ $top == *@* ]] && e2e_fail "a wall stuck on the top row during the super phase: '$top'"
    # The hovering body, "O" with "\" to its right, beyond a wall column
    # (26 or 53); only the character draws an "O" followed by a "\".
    awk '{ p = index($0, "O\\") } p && (p - 1 <= 24 || p - 1 >= 54) { found = 1 } END { exit !found }' \
        <<<"$screen" && crossed=yes
    sleep 0.1
done
[ -n "$crossed" ] || e2e_fail "the super character never crossed a wall column"
e2e_keys q
e2e_expect_exit 0 5
e2e_pass "the walls fall through a super character and none stays on the top row"
