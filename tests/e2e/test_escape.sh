# A lone Escape on the title screen is a key of its own: it reaches the title
# screen, ends nothing and swallows nothing, and the q typed after it quits.
# Three keys, no more than the input backlog holds: ncurses waits a little
# after each Escape, so they may all be read in one frame, and more would
# drop the oldest.
source "$(dirname "$0")/lib.sh" "$1"

e2e_start 80 24
e2e_wait_for "Press P to Play, Press Q to Quit" 10
e2e_keys Escape
e2e_keys Escape
e2e_wait_for "Press P to Play, Press Q to Quit" 5
e2e_keys q
e2e_expect_exit 0 10
# The title screen logs one record for every key it is handed.
keys=$(e2e_log | grep -c '^Message: GAMESTART HAS BEEN CREATED')
[ "$keys" = 3 ] || e2e_fail "the title screen was handed $keys keys, expected 2 Escapes and a q"
e2e_pass "each Escape reaches the title screen as one key, and q after them quits"
