# From the title through a whole game to game over at terminal sizes from
# 1x1 up to 400x150: no crash, exit status 0. No key but the "p" that starts,
# so only game over can end a run. The sizes run side by side, each in its
# own copy of this script, since a game left alone lasts 15 to 25 seconds.
# SIZES="COLSxROWS ..." replaces the list, for longer manual runs.
if [ -z "${SIZE:-}" ]; then
    status=0
    pids=()
    for size in ${SIZES:-1x1 10x5 20x8 59x10 400x150} resize; do
        SIZE=$size bash "$0" "$1" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
    exit "$status"
fi

source "$(dirname "$0")/lib.sh" "$1"

# Only the left wall (column 26 of the 80 columns the game started with) fits
# in 40x12; anything else on the screen would be the game drawing past the
# edge or a stale cell.
only_left_wall() {
    local screen
    screen=$(e2e_screen)
    [ "$(sed -n '1p' <<<"$screen" | tr -d ' ')" = "" ] || return 1
    [ "$(sed -n '2,12p' <<<"$screen" | cut -c27 | tr -d '\n')" = "@@@@@@@@@@@" ] || return 1
    [ "$(sed -n '2,12p' <<<"$screen" | cut -c1-26,28-40 | tr -d ' \n')" = "" ]
}

# A terminal resized in play: the game keeps its layout, clips what no longer
# fits, and still plays to game over.
if [ "$SIZE" = resize ]; then
    e2e_start 80 24
    e2e_wait_for "Press P to Play" 15
    e2e_keys p
    e2e_wait_for "SCORE" 15
    e2e_tmux resize-window -t e2e -x 40 -y 12
    E2E_TIMEOUT=5 e2e_wait_until only_left_wall
    e2e_tmux resize-window -t e2e -x 120 -y 40
    e2e_wait_for "SCORE" 10
    e2e_expect_exit 0 150
    e2e_pass "resized in play: clipped, no stray cells, exit 0"
    exit 0
fi

cols=${SIZE%x*} rows=${SIZE#*x}

# Input is set up once the terminal is out of line mode; only then does a
# key reach the title screen, whose text may not fit on the screen.
pane_raw() { stty -a <"$(e2e_tmux display -p -t e2e '#{pane_tty}')" | grep -qw -- -icanon; }

e2e_start "$cols" "$rows"
size=$(e2e_tmux display -p -t e2e '#{pane_width}x#{pane_height}')
[ "$size" = "$SIZE" ] || e2e_fail "$SIZE: tmux made the pane $size"
E2E_TIMEOUT=20 e2e_wait_until pane_raw
e2e_keys p
e2e_wait_exit 150
[ "$E2E_EXIT" = 0 ] || e2e_fail "$SIZE: exit status $E2E_EXIT, expected 0"
e2e_log | grep -q '^Message: Wall manager starts succesfully' || e2e_fail "$SIZE: the game never started playing"
[[ "$(e2e_log | tail -n 1)" == "Message: LogManger ended."* ]] || e2e_fail "$SIZE: the log does not end with 'LogManger ended.'"
grep -qw -- '-echo' "$E2E_DIR/stty-after" && e2e_fail "$SIZE: the terminal was left without echo"
e2e_pass "$SIZE: title, a whole game and game over, exit 0"
