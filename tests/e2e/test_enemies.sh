# The first wave: a wall box, a power token and an enemy fall onto the screen
# after "p", with the first wave's frame. The terminal is tall enough that
# the character, left alone, slides for seconds after the wave has come, and
# the seed makes it one known game, in which the enemy misses it.
source "$(dirname "$0")/lib.sh" "$1"

e2e_start 80 160 QUILLMERE_SEED=1234
e2e_wait_for "Press P to Play" 15
e2e_keys p

seen_box="" seen_token="" seen_enemy=""
while [ -z "$seen_box" ] || [ -z "$seen_token" ] || [ -z "$seen_enemy" ]; do
    # The game ends by itself once the character has slid out.
    [ -f "$E2E_DIR/exit-status" ] && break
    screen=$(e2e_screen)
    if [ -z "$seen_box" ] && grep -qE 'A{11}|V{11}' <<<"$screen"; then
        # The frame it was seen in goes into the log.
        e2e_click
        seen_box=yes
    fi
    grep -qE '\|[2XS]\|' <<<"$screen" && seen_token=yes
    grep -qE -- '-X|X-|\|\\/\||\|/\\\|' <<<"$screen" && seen_enemy=yes
    sleep 0.05
done

[ -n "$seen_box" ] || e2e_fail "no wall box (a row of A or V) before the game ended"
[ -n "$seen_token" ] || e2e_fail "no power token before the game ended"
[ -n "$seen_enemy" ] || e2e_fail "no enemy before the game ended"

# No q: a key right after the click would make ncurses drop it. The game
# ends by itself.
e2e_expect_exit 0 60
# The first wave comes on the factory's 410th step, the frame of p being its
# first; the next wall box, 294 frames on at the earliest.
box=$(e2e_frames_to 1)
[ -n "$box" ] || e2e_fail "the click at the wall box is not in the log"
((box >= 409 && box < 703)) || e2e_fail "the wall box was seen $box frames after p, not with the first wave (409 on)"
e2e_pass "the first wave showed a wall box ($box frames after p), a power token and an enemy"
