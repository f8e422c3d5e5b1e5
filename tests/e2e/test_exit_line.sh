# On terminals without an alternate screen the game's last picture stays on
# the screen after it ends, and the exit line is written on its bottom row:
# that row must hold the exit line and nothing of the game beside it.
source "$(dirname "$0")/lib.sh" "$1"

walls_at_bottom() { [ "$(e2e_char 26 23)" = "@" ]; }

for term in vt100 vt220; do
    e2e_start 80 24 TERM=$term
    e2e_wait_for "Press P to Play" 15
    e2e_keys p
    E2E_TIMEOUT=20 e2e_wait_until walls_at_bottom
    e2e_keys q
    e2e_expect_exit 0
    line=$(e2e_screen | grep -a 'Final score' | sed 's/ *$//')
    [ -n "$line" ] || e2e_fail "TERM=$term: no exit line on the screen"
    [[ "$line" =~ ^Final\ score:\ [0-9]+\.\ Best\ score:\ [0-9]+(,\ a\ new\ best!|\.)$ ]] \
        || e2e_fail "TERM=$term: the exit line shares its row with the game's cells: '$line'"
    e2e_screen | sed -n '1,20p' | grep -q '@' || e2e_fail "TERM=$term: the game's last picture is gone"
    e2e_stop
done

e2e_pass "vt100, vt220: the exit line stands alone on its row, the last picture above it"
