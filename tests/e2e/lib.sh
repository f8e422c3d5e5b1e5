# Helpers for end-to-end tests: run the real program under tmux at a fixed
# size in a fresh working directory, send keys, poll the captured screen.
# Usage in a test script:  source "$(dirname "$0")/lib.sh" "$1"
set -u

E2E_BIN=$(readlink -f "$1")
E2E_DIR=$(mktemp -d /tmp/quillmere-e2e-XXXXXX)
E2E_SOCKET="quillmere-e2e-$$-$RANDOM"
E2E_EXIT=""
# The game keeps its best score here, never in the real home.
export XDG_STATE_HOME="$E2E_DIR/state"

e2e_tmux() { tmux -L "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"; }

e2e_cleanup() {
    e2e_tmux kill-server >/dev/null 2>&1
    [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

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
        echo 'exec sleep 3600'
    } >"$E2E_DIR/run.sh"
    e2e_tmux new-session -d -s e2e -x "$cols" -y "$rows" "bash $E2E_DIR/run.sh" \
        || e2e_fail "tmux could not start"
    local i
    for ((i = 0; i < 100; i++)); do
        [ -s "$E2E_DIR/pid" ] && return 0
        sleep 0.05
    done
    e2e_fail "the game did not start"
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

# e2e_stop: end the session and clear the run's files, so that one script
# can start the game more than once.
e2e_stop() {
    e2e_tmux kill-session -t e2e >/dev/null 2>&1
    rm -f "$E2E_DIR"/pid "$E2E_DIR"/exit-status "$E2E_DIR"/exit-status.tmp "$E2E_DIR"/stderr \
        "$E2E_DIR"/stty-after "$E2E_DIR"/quillmere.log
    E2E_EXIT=""
# The game keeps its best score here, never in the real home.
export XDG_STATE_HOME="$E2E_DIR/state"
}
