# Floods of random bytes, cursor and function keys and mouse reports, several
# hundred a second, in every phase: the game neither crashes nor reacts to
# anything but its own keys, and a "q" sent after a flood ends it within a
# few frames: one input is delivered a frame, but a flood never queues up.
source "$(dirname "$0")/lib.sh" "$1"
e2e_seed

# Bytes the terminal itself would act on (interrupt, quit, suspend, flow
# control, literal next, discard) are left out, and so are the game's "p"
# and "q" (and "P", "Q") where they would end a phase early or, in play,
# leave the game paused for good, and "h" and "?", which open the title's
# how-to-play page.
TERMINAL_BYTES="03 0f 11 12 13 16 17 1a 1c"
SEQUENCES=("1b 5b 41" "1b 5b 42" "1b 5b 43" "1b 5b 44" "1b 4f 50" "1b 4f 53" "1b 5b 31 35 7e" "1b 5b 32 34 7e"
    "1b 5b 48" "1b 5b 46" "1b 5b 35 7e" "1b 5b 33 7e" "1b" "1b 5b" "1b 5b 31 3b 35")

# flood COUNT EXCLUDED: send COUNT random inputs at once.
flood() {
    local count=$1 excluded=" $TERMINAL_BYTES $2 " bytes=() i hex
    for ((i = 0; i < count; i++)); do
        case $((RANDOM % 5)) in
        0 | 1)
            printf -v hex %02x $((RANDOM % 256))
            [[ "$excluded" == *" $hex "* ]] || bytes+=("$hex")
            ;;
        2 | 3) bytes+=(${SEQUENCES[RANDOM % ${#SEQUENCES[@]}]}) ;;
        4)
            # A click report (X10) and an extended one (SGR); coordinates stay
            # below the bytes of "p" and "q".
            printf -v hex '1b 5b 4d %02x %02x %02x' $((32 + RANDOM % 4)) $((33 + RANDOM % 78)) $((33 + RANDOM % 24))
            bytes+=($hex)
            bytes+=(1b 5b 3c 30 3b 3$((RANDOM % 10)) 3b 3$((RANDOM % 10)) 4d)
            ;;
        esac
    done
    e2e_tmux send-keys -t e2e -H "${bytes[@]}"
}

running() { [ ! -f "$E2E_DIR/exit-status" ]; }
playing() { e2e_screen | grep -q SCORE; }

# 1. Title, play and game over under a flood that never holds a "q"; the
#    game's picks follow the same seed as the keys, so E2E_SEED replays both.
e2e_start 80 24 QUILLMERE_SEED="$E2E_SEED"
e2e_wait_for "Press P to Play" 15
title=$(e2e_screen)
for burst in 1 2 3; do
    flood 100 "70 71 50 51 68 3f"
    sleep 0.3
done
[ "$(e2e_screen)" = "$title" ] || e2e_fail "the title screen changed under a flood without p or q"
# Whatever of the flood is left queued, the p after it starts the game.
e2e_keys p
E2E_TIMEOUT=60 e2e_wait_until playing
# Through the countdown and a second of the character, then no more: more
# of its leaps could carry it so far above the screen that it slid down for
# minutes, however late the test saw the countdown end.
countdown_on() { e2e_screen | grep -q 'Get ready'; }
deadline=$((SECONDS + 30)) last=""
while running && ((SECONDS < deadline)) && { [ -z "$last" ] || ((SECONDS < last)); }; do
    flood 60 "70 71 50 51 68 3f"
    sleep 0.3
    [ -z "$last" ] && ! countdown_on && last=$((SECONDS + 1))
done
# The floods left in the queue reach the player and then the game-over screen.
e2e_wait_exit 150
[ "$E2E_EXIT" = 0 ] || e2e_fail "flooded in every phase: exit status $E2E_EXIT, expected 0"
e2e_stop

# 2. A "q" at the end of a flood on the title screen ends the game within a
#    few frames: the title, which logs every input it is given, hears only
#    the last few of the flood. tmux writes a burst in a frame or two.
e2e_start 80 24
e2e_wait_for "Press P to Play" 15
flood 150 "70 71 50 51 68 3f"
e2e_keys q
e2e_expect_exit 0 60
heard=$(e2e_log | grep -ac '^Message: GAMESTART HAS BEEN CREATED')
((heard <= 20)) || e2e_fail "the title was given $heard inputs of a flood of 150 before its q"
e2e_stop

e2e_pass "floods in every phase end nothing; q after a flood ends the game"
