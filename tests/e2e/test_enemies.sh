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
e2e_wait_for "Press P to Play" 10
e2e_keys p
started=$SECONDS

seen_box="" seen_token="" seen_enemy="" leaps=0 last_leap=0
while ((SECONDS - started < 40)); do
    [ -f "$E2E_DIR/exit-status" ] && e2e_fail "the game ended after $leaps leaps (box '$seen_box', token '$seen_token', enemy '$seen_enemy')"
    screen=$(e2e_screen)
    grep -qE 'A{11}|V{11}' <<<"$screen" && seen_box=$((SECONDS - started))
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

[ -n "$seen_box" ] || e2e_fail "no wall box (a row of A or V) within 40 s of p"
[ -n "$seen_token" ] || e2e_fail "no power token within 40 s of p"
[ -n "$seen_enemy" ] || e2e_fail "no enemy within 40 s of p"
((seen_box >= 12 && seen_box <= 25)) || e2e_fail "the wall box came ${seen_box} s after p, not with the first wave"
((leaps >= 2)) || e2e_fail "only $leaps leaps: the character was not kept alive by leaping"

e2e_keys q
e2e_expect_exit 0 10
e2e_pass "after $leaps leaps the first wave showed: box at ${seen_box} s, token at ${seen_token} s, enemy at ${seen_enemy} s"
