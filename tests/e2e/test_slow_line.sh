#!/bin/bash
# On a slow line (960 and 3840 bytes a second, through a relay that stops
# the game's output while its few bytes are sent) the game never waits on
# the line: it is not found inside a write, a key shows on the screen within
# about a second, and q ends it at once. The bounds leave a busy machine
# room: before, a key took many seconds and a write blocked for as long, and
# the game was inside a write at 60 of 100 looks at 960 B/s, 5 at 3840.
source "$(dirname "$0")/lib.sh" "$1"
RELAY=$(readlink -f "$2")

cat >"$E2E_DIR/slow-game" <<SCRIPT
#!/bin/sh
exec "$RELAY" \$RELAY_MODE "\$RATE" game-pid "$E2E_BIN"
SCRIPT
chmod +x "$E2E_DIR/slow-game"
E2E_BIN=$E2E_DIR/slow-game
# The game leads a session of its own on the relay's terminal, out of reach
# of the ending of the pane's session.
trap 'kill -KILL "$(cat "$E2E_DIR/game-pid" 2>/dev/null)" 2>/dev/null; e2e_cleanup' EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }
game_gone() { ! kill -0 "$(cat "$E2E_DIR/game-pid")" 2>/dev/null; }

# ms_until COMMAND...: polls like e2e_wait_until and prints the milliseconds
# it took.
ms_until() {
    local start
    start=$(now_ms)
    e2e_wait_until "$@"
    echo $(($(now_ms) - start))
}

# in_write_samples: of 100 looks at the game in play, 20 ms apart, how many
# found it inside a write: never, if it does not wait on the line.
in_write_samples() {
    local pid call rest i n=0
    pid=$(cat "$E2E_DIR/game-pid")
    for ((i = 0; i < 100; i++)); do
        read -r call rest <"/proc/$pid/syscall" 2>/dev/null
        [ "$call" = 1 ] && n=$((n + 1))
        sleep 0.02
    done
    echo "$n"
}

e2e_screen_has() { e2e_screen | grep -q -- "$1"; }
paused() { e2e_screen | grep -q "PAUSED"; }
resumed() { ! paused; }

# frames_a_second: over the whole seconds of the log before the pause (a
# paused frame updates nothing), the first and the pause's own left out; a
# second without a frame counts as none.
frames_a_second() {
    e2e_log | awk '
        function second(record) {
            split(substr(record, index(record, "LOG_TIME:") + 9), hms, ":")
            return hms[1] * 3600 + hms[2] * 60 + hms[3]
        }
        /^Message: Game paused/ { pause = second($0); exit }
        /^Message: update member / {
            s = second($0)
            if (first == "") first = s
            count[s]++
        }
        END {
            for (s = first + 1; s < pause; s++) total += count[s]
            if (pause - first < 3) print 0; else printf "%d\n", total / (pause - first - 1)
        }'
}

for rate in 960 3840; do
    rm -f "$E2E_DIR/game-pid"
    e2e_start 80 24 RATE=$rate
    e2e_wait_for "Press P to Play" 20
    e2e_keys p
    e2e_wait_for "SCORE" 20
    writing=$(in_write_samples)
    ((writing <= 1)) || e2e_fail "at $rate B/s the game was inside a write at $writing of 100 looks"
    e2e_keys p
    shown=$(ms_until paused)
    ((shown <= 2500)) || e2e_fail "at $rate B/s the pause showed ${shown} ms after p"
    e2e_keys p
    back=$(ms_until resumed)
    ((back <= 2500)) || e2e_fail "at $rate B/s play showed again ${back} ms after p"
    sleep 1
    e2e_keys q
    gone=$(ms_until game_gone)
    ((gone <= 2000)) || e2e_fail "at $rate B/s the game ended ${gone} ms after q"
    E2E_TIMEOUT=20 e2e_wait_until test -f "$E2E_DIR/exit-status"
    e2e_expect_exit 0 5
    # Printed, not judged: the frame rate is the clock's, and a loaded
    # machine lowers it, line or none. Whether the line paces the game is
    # what the looks inside a write tell.
    fps=$(frames_a_second)
    echo "at $rate B/s: inside a write at $writing of 100 looks, pause shown after ${shown} ms, play again after ${back} ms, q ended the game after ${gone} ms, $fps frames a second"
    e2e_stop
done

# Behind a slow reader (the relay takes the output at the rate and never
# stops it, so that the line always looks ready) the game stays about a
# second behind the keys at most: it asks the terminal for its status after
# a frame and sends the next only once the answer is in. Unpaced, the how-to
# page shown and left five times put 18 s between p and play at 960 B/s.
for rate in 960 3840; do
    rm -f "$E2E_DIR/game-pid"
    e2e_start 80 24 RATE=$rate RELAY_MODE=--reader
    e2e_wait_for "Press P to Play" 20
    # The how-to page and back, ten times over: unpaced, about ten seconds
    # of output for the reader to take before play can show.
    for i in 1 2 3 4 5; do
        e2e_keys h
        sleep 0.15
        e2e_keys x
        sleep 0.15
    done
    e2e_keys p
    started=$(E2E_TIMEOUT=20 ms_until e2e_screen_has SCORE)
    ((started <= 4000)) || e2e_fail "behind a reader at $rate B/s, play showed ${started} ms after p"
    sleep 1
    e2e_keys p
    shown=$(E2E_TIMEOUT=8 ms_until paused)
    ((shown <= 3000)) || e2e_fail "behind a reader at $rate B/s, the pause showed ${shown} ms after p"
    e2e_keys p
    back=$(E2E_TIMEOUT=8 ms_until resumed)
    sleep 2
    e2e_keys q
    gone=$(E2E_TIMEOUT=8 ms_until game_gone)
    ((gone <= 2000)) || e2e_fail "behind a reader at $rate B/s, the game ended ${gone} ms after q"
    E2E_TIMEOUT=20 e2e_wait_until test -f "$E2E_DIR/exit-status"
    e2e_expect_exit 0 5
    echo "behind a reader at $rate B/s: play shown ${started} ms after p, pause shown after ${shown} ms, play again after ${back} ms, q ended the game after ${gone} ms"
    e2e_stop
done

e2e_pass "on a slow line the game never waits on it, behind a slow reader it keeps within a second or two of the keys, and it quits at once"
