# The first wave: a player kept alive by leaping from wall to wall sees a wall
# box, a power token and an enemy fall onto the 80x24 screen after "p".
source "$(dirname "$0")/lib.sh" "$1"

# The topmost "O" in the corridor as "ROW COL ABOVE", ABOVE being the glyph
# over it ("/" or "\" while the character rests on a wall); nothing if none.
player_cell() {
    e2e_screen | awk '
        { line[NR - 1] = $0 }
        END {
            for (r = 0; r < NR; r++)
                for (c = 26; c <= 53; c++)
                    if (substr(line[r], c + 1, 1) == "O") {
                        above = r > 0 ? substr(line[r - 1], c + 1, 1) : "?"
                        print r, c, above
                        exit
                    }
        }'
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

e2e_start 80 24
e2e_wait_for "Press P to Play" 15
e2e_keys p
started=$SECONDS

seen_box="" seen_token="" seen_enemy="" leaps=0 last_leap=0
while ((SECONDS - started < 60)); do
    [ -f "$E2E_DIR/exit-status" ] && e2e_fail "the game ended after $leaps leaps (box '$seen_box', token '$seen_token', enemy '$seen_enemy')"
    screen=$(e2e_screen)
    if [ -z "$seen_box" ] && grep -qE 'A{11}|V{11}' <<<"$screen"; then
        # The frame it was seen in goes into the log; no key for a while, so
        # that ncurses keeps the click.
        e2e_click
        seen_box=$((SECONDS - started))
        last_leap=$(now_ms)
    fi
    grep -qE '\|[2XS]\|' <<<"$screen" && seen_token=$((SECONDS - started))
    grep -qE -- '-X|X-|\|\\/\||\|/\\\|' <<<"$screen" && seen_enemy=$((SECONDS - started))
    [ -n "$seen_box" ] && [ -n "$seen_token" ] && [ -n "$seen_enemy" ] && break

    # Leap from the wall the character rests on once it has slid half way down.
    read -r row col above <<<"$(player_cell)"
    if [ -n "${row:-}" ] && ((row >= 10)) && (($(now_ms) - last_leap > 400)); then
        key=""
        [ "$above" = '\' ] && key=Right
        [ "$above" = '/' ] && key=Left
        if [ -n "$key" ]; then
            e2e_keys "$key"
            leaps=$((leaps + 1))
            last_leap=$(now_ms)
        fi
    fi
    sleep 0.05
done

[ -n "$seen_box" ] || e2e_fail "no wall box (a row of A or V) within 60 s of p"
[ -n "$seen_token" ] || e2e_fail "no power token within 60 s of p"
[ -n "$seen_enemy" ] || e2e_fail "no enemy within 60 s of p"
((leaps >= 2)) || e2e_fail "only $leaps leaps: the character was not kept alive by leaping"

e2e_keys q
e2e_expect_exit 0 15
# The first wave comes on the factory's 410th step, the frame of p being its
# first; the next wall box, 294 frames on at the earliest.
box=$(e2e_frames_to 1)
[ -n "$box" ] || e2e_fail "the click at the wall box is not in the log"
((box >= 409 && box < 703)) || e2e_fail "the wall box was seen $box frames after p, not with the first wave (409 on)"
e2e_pass "after $leaps leaps the first wave showed: box seen $box frames after p, token at ${seen_token} s, enemy at ${seen_enemy} s"
