#!/bin/bash
# The player character in the real game at 80x24: it is thrown onto the left
# wall about ten seconds after "p", slides out of the bottom if left alone and
# the game ends; with the cursor keys it crosses between the walls; "q" quits.
source "$(dirname "$0")/lib.sh" "$1"

# On 80 columns the character rests in columns 27 and 52.
LEFT=27
RIGHT=52

# The row of the character's body resting in column $1 (the vertical shape:
# "O" with "/" below on the left wall, "\" below on the right wall), or
# nothing; on the screen $2 when given, else on a fresh capture.
resting_row() {
    local col=$1 below
    [ "$col" = "$LEFT" ] && below='/' || below='\'
    # Through the environment: awk -v reads escapes, and the awks differ
    # on a lone backslash.
    { if [ $# -gt 1 ]; then echo "$2"; else e2e_screen; fi; } | C=$((col + 1)) B=$below awk '
        BEGIN { c = ENVIRON["C"]; b = ENVIRON["B"] }
        { row[NR - 1] = substr($0, c, 1) }
        END { for (y = 0; y + 1 < NR; y++) if (row[y] == "O" && row[y + 1] == b) { print y; exit } }'
}

# The score on the screen $1, drawn from column 54 of row 10.
score_on() { sed -n 11p <<<"$1" | cut -c 55- | sed -nE 's/^\|     ([0-9]+)    \|.*/\1/p'; }

# The frames from "p" to the character's creation (the first interest in
# keys registered after the frame of p, whose own are the play controls'),
# and from there to the first click; read once the game has ended.
CHARACTER_AWK='
    /update member/ { frame++ }
    /^Message: Wall manager starts/ && !started { p = frame; started = 1 }
    started && !c && frame > p && /^Message: (INSERT:)?event#[0-9]+, event_name is __keyboard__/ { c = frame }'
frames_to_character() { e2e_log | awk "$CHARACTER_AWK"' c { print c - p; exit }'; }
character_to_click() { e2e_log | awk "$CHARACTER_AWK"' c && /^Message: Left clicked/ { print frame - c; exit }'; }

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
    e2e_wait_for 'Press P to Play' 15
    e2e_keys p
    wait_resting "$LEFT" 30
}

# Left alone: it slides down with the wall, drops out, and the banner ends the game.
start_game
first=$(resting_row "$LEFT")
deadline=$((SECONDS + 15))
while ((SECONDS < deadline)); do
    # One capture per look: the character may slide out between two.
    now=$(resting_row "$LEFT")
    [ -n "$now" ] || break
    ((now >= first)) || e2e_fail "the character rose from row $first to $now while resting"
    in_corridor && e2e_fail "the character left the wall without a key"
    sleep 0.05
done
[ -z "$(resting_row "$LEFT")" ] || e2e_fail "the character did not slide out within 15 s"
e2e_wait_for '/::L_L_' 15
e2e_expect_exit 0 15
# The factory's 300th step, the frame of "p" being its first.
frames=$(frames_to_character)
[ "$frames" = 299 ] || e2e_fail "the character came ${frames:-no} frames after the frame of p, expected 299"
e2e_pass "the character comes 300 frames after p; left alone it slides out and the game ends with status 0"
e2e_stop

# With keys: right crosses to the right wall, left comes back, left again is refused.
start_game
e2e_keys Right
wait_resting "$RIGHT" 15
e2e_keys Left
wait_resting "$LEFT" 15
# A refused jump neither crosses nor hops: the row only grows with the slide,
# watched until it has grown by three rows, five frames or more.
last=$(resting_row "$LEFT")
watched_from=$last
e2e_keys Left
deadline=$((SECONDS + 15))
while ((SECONDS < deadline && last < watched_from + 3)); do
    in_corridor && e2e_fail "cursor left on the left wall launched a jump"
    [ -n "$(resting_row "$RIGHT")" ] && e2e_fail "cursor left on the left wall moved the character"
    now=$(resting_row "$LEFT")
    if [ -n "$now" ]; then
        ((now >= last)) || e2e_fail "cursor left on the left wall lifted the character from row $last to $now"
        last=$now
    fi
    sleep 0.05
done
((last >= watched_from + 3)) || e2e_fail "the character did not slide on after the refused jump"
[ -n "$(resting_row "$LEFT")" ] || e2e_fail "the character is no longer resting on the left wall"
e2e_keys q
e2e_expect_exit 0 15
e2e_pass "cursor keys cross between the walls, a refused jump does nothing, q quits with status 0"
e2e_stop

# "c" on a wall starts the super phase: the character hovers across the wall
# columns, and the walls fall through it. A held wall column would never
# catch up, and walls would pile up on the top row, which never shows one.
#
# With t the power timer (the character's frames) when the phase starts, it
# makes 300 - t moves, one column each, reversing at every multiple of 30, so
# it swings between columns 27 - t % 30 and 57 - t % 30: pressed near a
# multiple of 30, its swings beyond the walls last a frame or two and a
# capture can miss them. The score reaches 11 as the timer passes 30, and the
# character slides a row every two frames; c goes in once it has slid four
# rows on from where the score of 11 found it, which puts t % 30 at 9 or more
# and leaves over 200 moves. A click after c marks the frame in the log, so
# that a c the machine delayed past that window is known and the game played
# again, rather than mistaken for a fault.
slid_four_rows() {
    local row
    row=$(resting_row "$LEFT")
    [ -n "$row" ] && ((row >= y11 + 4))
}

# One game with "c"; 0 when the super phase crossed a wall column, 2 when
# the key came too late to tell.
super_attempt() {
    start_game
    y11=""
    local deadline=$((SECONDS + 30)) screen now top crossed="" watch_until
    while [ -z "$y11" ] && ((SECONDS < deadline)); do
        screen=$(e2e_screen)
        now=$(score_on "$screen")
        [ -n "$now" ] && ((now > 11)) && break
        [ "$now" = 11 ] && y11=$(resting_row "$LEFT" "$screen")
        sleep 0.05
    done
    if [ -z "$y11" ]; then
        echo "the score of 11 went by unseen; playing again"
        return 2
    fi
    E2E_TIMEOUT=15 e2e_wait_until slid_four_rows
    e2e_keys c
    e2e_click
    deadline=$((SECONDS + 20))
    watch_until=$((SECONDS + 6))
    while ((SECONDS < watch_until)) || { [ -z "$crossed" ] && ((SECONDS < deadline)); }; do
        screen=$(e2e_screen)
        top=$(head -n 1 <<<"$screen")
        [[ $top == *@* ]] && e2e_fail "a wall stuck on the top row during the super phase: '$top'"
        # The hovering body, "O" with "\" to its right, beyond a wall column
        # (26 or 53); only the character draws an "O" followed by a "\".
        awk '{ p = index($0, "O\\") } p && (p - 1 <= 24 || p - 1 >= 54) { found = 1 } END { exit !found }' \
            <<<"$screen" && crossed=yes
        sleep 0.05
    done
    e2e_keys q
    e2e_expect_exit 0 15
    timer=$(character_to_click)
    [ -n "$crossed" ] && return 0
    if [ -z "$timer" ] || ((timer < 39 || timer > 58)); then
        echo "c reached the game at power timer ${timer:-unknown}, outside the 39 to 58 aimed at; playing again"
        return 2
    fi
    e2e_fail "the super character never crossed a wall column (the phase began at power timer $timer)"
}

for attempt in 1 2 3; do
    super_attempt && break
    e2e_stop
    ((attempt < 3)) || e2e_fail "three games in a row too slow to place the c key"
done
e2e_pass "the walls fall through a super character and none stays on the top row (power timer $timer at c)"
