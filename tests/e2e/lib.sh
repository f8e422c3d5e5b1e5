# Helpers for end-to-end tests: run the real program under tmux at a fixed
# size in a fresh working directory, send keys, poll the captured screen,
# count frames in the log.
# Usage in a test script:  source "$(dirname "$0")/lib.sh" "$1"
set -u

E2E_BIN=$(readlink -f "$1")
E2E_DIR=$(mktemp -d /tmp/quillmere-e2e-XXXXXX)
E2E_SOCKET="quillmere-e2e-$$-$RANDOM"
E2E_EXIT=""
# The game keeps its best score here, never in the real home.
export XDG_STATE_HOME="$E2E_DIR/state"
# The screens are read in colour; a test that wants none says so.
unset NO_COLOR
E2E_SEED_GIVEN=${E2E_SEED:-}
E2E_SEED=""
# The log goes in the working directory, where the tests read it.
unset QUILLMERE_LOG_DIR
# Each game draws its own picks unless a test asks for a known game.
unset QUILLMERE_SEED

e2e_tmux() { tmux -L "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"; }

# e2e_session_pids SID: the live processes of a pane's session: the game, the
# shells around it and whatever they started (see session).
# e2e_kill_session SID: KILL, repeated for anything started meanwhile; the
# pane's shell outlives a TERM on purpose, and the test is done with the game.
# Each process is killed through a descriptor of its own: by number, a
# process that ends between the look and the kill could leave its pid to
# another test's game. Both are written out with the helper's path, so the
# reaper's copies of them find it too.
E2E_SESSION=$(printf %q "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/session")
eval "e2e_session_pids() { python3 $E2E_SESSION list \"\$1\"; }"
eval "e2e_kill_session() { python3 $E2E_SESSION kill \"\$1\"; }"

e2e_pane_pids() { e2e_tmux list-panes -a -F '#{pane_pid}' 2>/dev/null; }

e2e_cleanup() {
    local pid
    for pid in $(e2e_pane_pids); do e2e_kill_session "$pid"; done
    e2e_tmux kill-server >/dev/null 2>&1
    [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# e2e_seed: seeds $RANDOM from E2E_SEED, or from the clock when it is unset;
# a failure prints the seed, and E2E_SEED=that replays the same keys.
e2e_seed() {
    E2E_SEED=${E2E_SEED_GIVEN:-$(($(date +%s%N) / 1000 % 32768))}
    RANDOM=$E2E_SEED
}

# A test killed outright (a CTest time-out) runs no trap; what it started is
# then ended by a session of its own that waits for the test to go. Ending
# the server alone would not do: the hang-up reaches only each pane's first
# process, and the shell there outlives it on purpose.
e2e_reaper() {
    {
        echo 'set -u'
        declare -f e2e_session_pids e2e_kill_session
        printf 'while kill -0 %d 2>/dev/null; do sleep 1; done\n' "$$"
        printf 'for pid in $(tmux -L %q list-panes -a -F "#{pane_pid}"); do\n' "$E2E_SOCKET"
        # Its own session last, by the server's end.
        echo '    e2e_session_pids "$pid" | grep -qx "$$" || e2e_kill_session "$pid"'
        echo 'done'
        printf 'rm -rf %q\nexec tmux -L %q kill-server\n' "$E2E_DIR" "$E2E_SOCKET"
    } >"$E2E_DIR/reaper"
    e2e_tmux new-session -d -s reaper "bash $E2E_DIR/reaper"
}

# e2e_start COLS ROWS [NAME=VALUE ...]: start the game; the extra words are
# set in its environment (TERM=xterm, for example).
e2e_start() {
    local cols=$1 rows=$2
    shift 2
    cat >"$E2E_DIR/tmux.conf" <<CONF
set -g default-terminal screen-256color
set -g status off
set -g escape-time 0
set -g default-size ${cols}x${rows}
CONF
    {
        echo 'cd "$(dirname "$0")"'
        # The game runs in the foreground; a trap (not an ignore, which the
        # game would inherit) keeps this shell alive to record how it ended.
        echo "trap ':' INT TERM HUP"
        printf 'env %s sh -c '\''echo $$ > pid; exec "$0"'\'' %q 2>stderr\n' "${*:-}" "$E2E_BIN"
        echo 'echo $? > exit-status.tmp'
        echo 'stty -a > stty-after 2>&1'
        echo 'mv exit-status.tmp exit-status'
        # Kept open for the screen to be read, as long as the test lives.
        echo "while kill -0 $$ 2>/dev/null; do sleep 1; done"
    } >"$E2E_DIR/run.sh"
    e2e_tmux has-session -t reaper 2>/dev/null || e2e_reaper || e2e_fail "tmux could not start"
    e2e_tmux new-session -d -s e2e -x "$cols" -y "$rows" "bash $E2E_DIR/run.sh" \
        || e2e_fail "tmux could not start"
    local deadline=$((SECONDS + 20))
    while ((SECONDS < deadline)); do
        [ -s "$E2E_DIR/pid" ] && return 0
        sleep 0.05
    done
    e2e_fail "the game did not start within 20s"
}

# The game's process id, for sending it signals.
e2e_pid() { cat "$E2E_DIR/pid"; }

e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }

# The screen as plain text, trailing blanks kept so columns can be counted.
e2e_screen() { e2e_tmux capture-pane -p -N -t e2e; }

# The screen with colour and bold as escape sequences.
e2e_screen_ansi() { e2e_tmux capture-pane -p -e -N -t e2e; }

# e2e_row N: row N of the screen, counted from 0.
e2e_row() { e2e_screen | sed -n "$(($1 + 1))p"; }

# e2e_char X Y: the character at column X, row Y.
e2e_char() { e2e_row "$2" | cut -c "$(($1 + 1))"; }

e2e_log() { cat "$E2E_DIR/quillmere.log" 2>/dev/null; }

e2e_fail() {
    echo "FAIL: $*" >&2
    [ -n "$E2E_SEED" ] && echo "(random keys from seed $E2E_SEED; E2E_SEED=$E2E_SEED replays them)" >&2
    if e2e_tmux has-session -t e2e 2>/dev/null; then
        echo "--- screen ---" >&2
        e2e_screen >&2
    fi
    if [ -s "$E2E_DIR/stderr" ]; then
        echo "--- stderr ---" >&2
        cat "$E2E_DIR/stderr" >&2
    fi
    echo "--- log tail ---" >&2
    e2e_log | tail -n 15 >&2
    # Where a game that seems stuck is: its state, what it waits in, its
    # last system call.
    local pid
    pid=$(cat "$E2E_DIR/pid" 2>/dev/null)
    if [ -n "$pid" ] && [ -r "/proc/$pid/stat" ]; then
        echo "--- game $pid ---" >&2
        { cut -d' ' -f3 "/proc/$pid/stat"; cat "/proc/$pid/wchan"; echo; cat "/proc/$pid/syscall"; } >&2 2>/dev/null
    fi
    exit 1
}

# e2e_wait_for REGEX [SECONDS]: poll the screen until a line matches.
e2e_wait_for() {
    local pattern=$1 timeout=${2:-10}
    local deadline=$((SECONDS + timeout))
    while ((SECONDS < deadline)); do
        e2e_screen | grep -qE -- "$pattern" && return 0
        sleep 0.1
    done
    e2e_fail "no line matching '$pattern' within ${timeout}s"
}

# e2e_wait_until COMMAND... [--timeout SECONDS is not supported]: poll a
# condition given as a shell command, 10 s at most (E2E_TIMEOUT to change).
e2e_wait_until() {
    local deadline=$((SECONDS + ${E2E_TIMEOUT:-10}))
    while ((SECONDS < deadline)); do
        "$@" && return 0
        sleep 0.1
    done
    e2e_fail "condition '$*' not met within ${E2E_TIMEOUT:-10}s"
}

# e2e_wait_exit [SECONDS]: wait for the game to end; sets E2E_EXIT.
e2e_wait_exit() {
    local timeout=${1:-10}
    local deadline=$((SECONDS + timeout))
    while ((SECONDS < deadline)); do
        if [ -f "$E2E_DIR/exit-status" ]; then
            E2E_EXIT=$(cat "$E2E_DIR/exit-status")
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "the game did not end within ${timeout}s"
}

# e2e_expect_exit STATUS [SECONDS]
e2e_expect_exit() {
    e2e_wait_exit "${2:-10}"
    [ "$E2E_EXIT" = "$1" ] || e2e_fail "exit status $E2E_EXIT, expected $1"
}

e2e_pass() { echo "PASS: $*"; }

# e2e_click: a left click on the game's terminal, which the log records
# ("Left clicked......") once the click interval has passed with no second
# click: a mark in the log's count of frames, some frames after it was read.
e2e_click() { e2e_keys -H 1b 5b 4d 20 21 21 1b 5b 4d 23 21 21; }

# e2e_clicks: how many clicks the log holds so far. The log is written in
# large blocks, so a click shows there some frames after it was read.
e2e_clicks() { e2e_log | grep -ac '^Message: Left clicked'; }

# e2e_frames_to N: the frames from "p" (the record of the wall manager's
# start) to the Nth click, counted by the one "update member" record that
# every frame writes; read once the game has ended and its log is complete.
e2e_frames_to() {
    e2e_log | N=$1 awk '
        BEGIN { n = ENVIRON["N"] + 0 }
        /update member/ { frame++ }
        /^Message: Wall manager starts/ { p = frame }
        /^Message: Left clicked/ && ++clicks == n { print frame - p; exit }'
}

# Keys at known frames. A paused game reads one input a frame and acts only
# on p and q, so "p KEY p" sent to it resumes it, hands it KEY in the next
# frame and pauses it again in the one after: two frames of play, whatever
# the machine's speed. Three inputs, as many as the game's backlog keeps.

# e2e_wait_paused [BEFORE]: poll until the game holds a paused picture (the
# pause line, and the same screen on two looks a tenth of a second apart)
# other than BEFORE; sets E2E_HELD to it.
e2e_wait_paused() {
    local before=${1-} deadline=$((SECONDS + ${E2E_TIMEOUT:-20})) screen
    while ((SECONDS < deadline)); do
        screen=$(e2e_screen)
        if [[ $screen == *PAUSED* ]] && [ "$screen" != "$before" ]; then
            sleep 0.1
            if [ "$(e2e_screen)" = "$screen" ]; then
                E2E_HELD=$screen
                return 0
            fi
        fi
        sleep 0.05
    done
    e2e_fail "the game did not pause with a new picture within ${E2E_TIMEOUT:-20}s"
}

# e2e_pause: pause the game in play and wait for its held picture.
e2e_pause() {
    e2e_keys p
    e2e_wait_paused
}

# e2e_step [KEY]: two frames from a pause, KEY (else one nothing acts on) in
# the second; waits for the picture to change, so use it where something
# moves every two frames.
e2e_step() {
    local before=$E2E_HELD
    e2e_keys p "${1:-a}" p
    e2e_wait_paused "$before"
}

# e2e_keys_until KEY COMMAND...: KEY every fifth of a second until COMMAND
# holds, for a key the character takes only while it rests on a wall: sent
# from before it lands, one of them finds it there however late the test
# looks. 40 s at most; fails if the game ends first.
e2e_keys_until() {
    local key=$1 deadline=$((SECONDS + 40))
    shift
    while ((SECONDS < deadline)); do
        "$@" && return 0
        [ -f "$E2E_DIR/exit-status" ] && e2e_fail "the game ended before '$*' with $key sent"
        e2e_keys "$key"
        sleep 0.2
    done
    e2e_fail "'$*' not met within 40s of $key sent"
}

# e2e_stop: end the session and clear the run's files, so that one script
# can start the game more than once.
e2e_stop() {
    local pid
    pid=$(e2e_tmux list-panes -t e2e -F '#{pane_pid}' 2>/dev/null)
    [ -n "$pid" ] && e2e_kill_session "$pid"
    e2e_tmux kill-session -t e2e >/dev/null 2>&1
    rm -f "$E2E_DIR"/pid "$E2E_DIR"/exit-status "$E2E_DIR"/exit-status.tmp "$E2E_DIR"/stderr \
        "$E2E_DIR"/stty-after "$E2E_DIR"/quillmere.log
    E2E_EXIT=""
# The game keeps its best score here, never in the real home.
export XDG_STATE_HOME="$E2E_DIR/state"
}
