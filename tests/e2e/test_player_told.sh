#!/bin/bash
# What the player is told at 80x24, counted in frames from "p" by the log:
# the countdown to the character on the middle row, the super power named
# with its seconds under the score, and the final score under the game-over
# banner, the same as the line the shell keeps.
source "$(dirname "$0")/lib.sh" "$1"

# The walls share these rows, in columns 26 and 53.
countdown() { e2e_row 12 | sed -nE 's/.*@ *Get ready: ([0-9]+) *@.*/\1/p'; }
super_left() { e2e_row 11 | sed -nE 's/.*@ +SUPER ([0-9]+) *$/\1/p'; }
log_has_clicks() { (($(e2e_clicks) >= $1)); }
value_at_most() { local v; v=$($1); [ -n "$v" ] && ((v <= $2)); }

# at_click NAME: the value NAME reads before a click, and once the log holds it.
bounds=()
at_click() {
    local before after clicks
    before=$($1)
    clicks=$(e2e_clicks)
    e2e_click
    E2E_TIMEOUT=30 e2e_wait_until log_has_clicks $((clicks + 1))
    after=$($1)
    [ -n "$before" ] && [ -n "$after" ] || e2e_fail "$1: '$before' before the click, '$after' after"
    bounds+=("$before $after")
}
seconds_up() { echo $((($1 + 29) / 30)); }

e2e_start 80 24
e2e_wait_for 'Press P to Play' 15
e2e_keys p
E2E_TIMEOUT=15 e2e_wait_until value_at_most countdown 8
at_click countdown
E2E_TIMEOUT=15 e2e_wait_until value_at_most countdown 5
at_click countdown
# Resting on the left wall, "c" starts a super phase that hovers for ten
# seconds: time enough to read it.
e2e_keys_until c value_at_most super_left 10
E2E_TIMEOUT=15 e2e_wait_until value_at_most super_left 7
at_click super_left
e2e_wait_for 'Final score: [0-9]+   New best!' 40
shown=$(e2e_screen | sed -nE 's/^ *Final score: ([0-9]+)   New best! *$/\1/p')
row=$(e2e_screen | grep -nE '^ *Final score: [0-9]+   New best!' | cut -d: -f1)
[ "$row" = 17 ] || e2e_fail "the final line is on row $((row - 1)), not 16 under the banner"
e2e_expect_exit 0 15
[ "$(e2e_screen | grep -E '^Final score: ')" = "Final score: $shown. Best score: $shown, a new best!" ] \
    || e2e_fail "the banner said $shown, the shell '$(e2e_screen | grep -E '^Final score: ')'"

# The countdown: 300 frames from p's frame to the character, in whole
# seconds rounded up.
for i in 1 2; do
    read -r before after <<<"${bounds[i - 1]}"
    f=$(e2e_frames_to "$i")
    v=$(seconds_up $((300 - f)))
    ((before >= v && v >= after)) || e2e_fail "click $i at frame $f: countdown $before then $after, expected $v"
done
# The super phase ends when the power timer passes 299; the character comes
# in frame 299 after p and steps from then on (its first step may fall in
# that frame or the next, so the bounds take both).
read -r before after <<<"${bounds[2]}"
f=$(e2e_frames_to 3)
((before >= $(seconds_up $((300 - (f - 299)))) && $(seconds_up $((300 - (f - 300)))) >= after)) \
    || e2e_fail "click 3 at frame $f: SUPER $before then $after"
e2e_pass "countdown and SUPER seconds match the frames; the final score '$shown' matches the shell's"
