# The game as a job of an interactive bash: stopped with Ctrl-Z or by a
# signal no process can catch, then killed, hung up, continued in the
# background or brought back. An ending signal always ends it through its
# shut-down, the screen given back, with the status 128 + n; continued in the
# background it waits, drawing and reading nothing, until fg brings it back.
# First, signals 32 and 33, which the threads library keeps for itself: they
# end the game as any other ending signal does.
source "$(dirname "$0")/lib.sh" "$1"

GAME_BIN=$E2E_BIN

# log_ended_by N: the log was closed once, after the game ended once on
# signal N (0 for an end by the game itself).
log_ended_by() {
    local last
    last=$(e2e_log | tail -n 1)
    [[ "$last" == "Message: LogManger ended.LOG_TIME:"* ]] || e2e_fail "$what: the log's last record is '$last'"
    [ "$(e2e_log | grep -ac '^Message: LogManger ended\.')" = 1 ] || e2e_fail "$what: the log was not closed once"
    if [ "$1" = 0 ]; then
        e2e_log | grep -aq '^Message: Ending on signal' && e2e_fail "$what: the game ended on a signal"
    else
        [ "$(e2e_log | grep -ac "^Message: Ending on signal $1LOG_TIME")" = 1 ] ||
            e2e_fail "$what: the game did not end once on signal $1"
    fi
    return 0
}

for case in "32 title" "33 play"; do
    read -r number phase <<<"$case"
    what="signal $number in $phase"
    rm -rf "$XDG_STATE_HOME"
    e2e_start 80 24
    e2e_wait_for "Press P to Play" 15
    if [ "$phase" = play ]; then
        e2e_keys p
        e2e_wait_for "SCORE" 15
    fi
    kill "-$number" "$(e2e_pid)"
    e2e_expect_exit $((128 + number)) 15
    grep -qw -- '-icanon' "$E2E_DIR/stty-after" && e2e_fail "$what: the terminal was left without line mode"
    grep -qw -- '-echo' "$E2E_DIR/stty-after" && e2e_fail "$what: the terminal was left without echo"
    grep -qw -- 'icanon' "$E2E_DIR/stty-after" || e2e_fail "$what: no terminal modes recorded"
    log_ended_by "$number"
    e2e_stop
done

# An interactive bash in the pane, with job control, in the run's directory.
# The game writes its pid on the way in; each run's lines carry its number.
cat >"$E2E_DIR/tmux.conf" <<CONF
set -g default-terminal screen-256color
set -g status off
set -g escape-time 0
set -g default-size 80x24
CONF
cat >"$E2E_DIR/bashrc" <<RC
PS1='shell> '
HISTFILE=/dev/null
cd "$E2E_DIR"
RC
e2e_tmux has-session -t reaper 2>/dev/null || e2e_reaper || e2e_fail "tmux could not start"
e2e_tmux new-session -d -s e2e -x 80 -y 24 "env GAME=$(printf %q "$GAME_BIN") bash --noprofile --rcfile $E2E_DIR/bashrc -i" ||
    e2e_fail "tmux could not start"
e2e_wait_for '^shell> ' 15

run=0
game_pid() { cat "$E2E_DIR/game-pid"; }
game_started() { [ -s "$E2E_DIR/game-pid" ]; }
# The state letter of the game's process: T stopped, S asleep, R running.
game_state() {
    local fields
    { read -r fields <"/proc/$(game_pid)/stat"; } 2>/dev/null || return 1
    fields=${fields##*) }
    echo "${fields%% *}"
}
game_stopped() { [ "$(game_state)" = T ]; }
game_gone() { [ ! -e "/proc/$(game_pid)" ] || [ "$(game_state)" = Z ]; }
# Both the screen and the cursor are the shell's again.
shell_screen() { [ "$(e2e_tmux display -p -t e2e '#{alternate_on} #{cursor_flag}')" = "0 1" ]; }
no_game_shown() { ! e2e_screen | grep -qE "Press P to Play|SCORE"; }
say() { e2e_keys -l "$1"; e2e_keys Enter; }

# start_game PHASE: a new run of the game as the shell's foreground job.
start_game() {
    run=$((run + 1))
    rm -f "$E2E_DIR/game-pid" "$E2E_DIR/quillmere.log"
    rm -rf "$XDG_STATE_HOME"
    say "clear; echo run-$run"
    e2e_wait_for "^run-$run( |\$)" 15
    # shellcheck disable=SC2016
    say 'sh -c '\''echo $$ > game-pid; exec "$GAME"'\'''
    e2e_wait_until game_started
    e2e_wait_for "Press P to Play" 15
    if [ "$1" = play ]; then
        e2e_keys p
        e2e_wait_for "SCORE" 15
    fi
}

# The bytes the game has written so far, to the screen and the log alike.
game_written() { sed -n 's/^wchar: //p' "/proc/$(game_pid)/io" 2>/dev/null; }
# The bytes typed into the pane that no one has read yet.
input_queued() {
    python3 -c 'import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY)
print(struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0])' \
        "$(e2e_tmux display -p -t e2e '#{pane_tty}')"
}
# A frame that changed the screen asks the terminal for its status; the game
# never sees a SIGSTOP, and an answer on its way then is left for the shell.
# A game that wrote nothing for half a second, with nothing typed unread,
# has no answer to come.
no_answer_coming() {
    local before
    before=$(game_written)
    sleep 0.5
    [ -n "$before" ] && [ "$(game_written)" = "$before" ] && [ "$(input_queued)" = 0 ]
}

# stop_game HOW: Ctrl-Z, which the game leaves its screen for, or SIGSTOP,
# which it never sees: given in play once the game is paused and still, so
# that no frame's status answer is under way.
stop_game() {
    if [ "$1" = C-z ]; then
        e2e_keys C-z
    else
        if e2e_screen | grep -q SCORE; then
            e2e_keys p
            e2e_wait_for "PAUSED" 15
        fi
        E2E_TIMEOUT=15 e2e_wait_until no_answer_coming
        kill -STOP "$(game_pid)"
    fi
    e2e_wait_until game_stopped
    e2e_wait_for "Stopped" 15
}

# The end the kernel keeps for a game no one has waited for yet (field 52
# of a zombie's stat), as a shell gives it: 128 + n for signal n.
kept_status() {
    local fields
    { read -r fields <"/proc/$(game_pid)/stat"; } 2>/dev/null || return 1
    # shellcheck disable=SC2086
    set -- ${fields##*) }
    [ "$1" = Z ] || return 1
    local code=${50}
    if ((code & 0x7f)); then echo $((128 + (code & 0x7f))); else echo $(((code >> 8) & 0xff)); fi
}

# expect_end STATUS: the game has gone with STATUS, as bash's wait reports
# it, with the screen given back and the log closed. The line typed after it
# shows as typed: had the game put its own idea of the shell's modes back
# from the background, under the line editor's, each key would echo twice.
# bash 5.2 now and then misses the end of a job its kill sent TERM and CONT
# while stopped, when the job ends within a millisecond of the CONT: it then
# calls the job stopped for good, its wait answers 128 + the stop signal and
# leaves the game unreaped. The kernel still keeps the real end then.
expect_end() {
    E2E_TIMEOUT=15 e2e_wait_until game_gone
    local typed="wait $(game_pid); echo status-$run=\$?"
    say "$typed"
    e2e_wait_for "^status-$run=[0-9]+( |\$)" 15
    [ "$(e2e_screen | grep -cF -- "$typed")" = 1 ] ||
        e2e_fail "$what: the line typed after the end shows as: $(e2e_screen | grep -F "status-$run")"
    local status kept
    status=$(e2e_screen | sed -nE "s/^status-$run=([0-9]+).*/\1/p")
    if ((status >= 128 + 19 && status <= 128 + 22)) && kept=$(kept_status); then
        echo "$what: bash's wait said $status, for a game that ended with $kept"
        status=$kept
    fi
    [ "$status" = "$1" ] || e2e_fail "$what: $(e2e_screen | grep "^status-$run=")"
    e2e_wait_until shell_screen
    no_game_shown || e2e_fail "$what: the game's screen was left up"
    log_ended_by $(($1 == 0 ? 0 : $1 - 128))
}

# Stopped, then killed or hung up by the shell, which sends TERM or HUP and
# then CONT; or sent TERM alone, which waits for the continue that fg sends;
# or continued by another process and sent TERM after that.
while read -r phase how action status; do
    what="$action after $how in $phase"
    start_game "$phase"
    stop_game "$how"
    case $action in
    kill-pid-then-fg)
        kill -TERM "$(game_pid)"
        game_stopped || e2e_fail "$what: a stopped game went on before it was continued"
        say "fg; echo status-$run=\$?"
        E2E_TIMEOUT=15 e2e_wait_until game_gone
        e2e_wait_for "^status-$run=143( |\$)" 15
        e2e_wait_until shell_screen
        no_game_shown || e2e_fail "$what: the game's screen was left up"
        log_ended_by 15
        continue
        ;;
    cont-then-term)
        kill -CONT "$(game_pid)"
        e2e_wait_until eval '! game_stopped'
        kill -TERM "$(game_pid)"
        ;;
    *) say "${action//_/ }" ;;
    esac
    expect_end "$status"
done <<'CASES'
title C-z kill_%1 143
play C-z kill_%1 143
play C-z kill_-HUP_%1 129
title STOP kill_%1 143
play STOP kill_-HUP_%1 129
play C-z kill-pid-then-fg 143
title C-z cont-then-term 143
CASES

# Continued in the background by bg: it waits, neither stopping again nor
# drawing nor running frames, and fg brings its whole screen back. It waits
# in a poll of the terminal (for a hang-up) and wakes only to ask whether it
# has the foreground again: at every look it is in that poll or between two,
# never in the frame's sleep, and never stopped.
wait_channel() { cat "/proc/$(game_pid)/wchan" 2>/dev/null; }
waiting() { [ "$(game_state)" = S ] && [ "$(wait_channel)" = do_sys_poll ]; }
in_frame_sleep() { [[ "$(wait_channel)" =~ ^(hrtimer_nanosleep|do_nanosleep|clock_nanosleep)$ ]]; }
still_waiting() { [ "$(game_state)" != T ] && [[ "$(wait_channel)" =~ ^(do_sys_poll|0)$ ]]; }
for how in C-z STOP; do
    what="bg after $how"
    start_game play
    stop_game "$how"
    say "bg; echo bg-$run"
    e2e_wait_for "^bg-$run( |\$)" 15
    E2E_TIMEOUT=15 e2e_wait_until waiting
    # Five round trips through the shell, each long past a frame.
    for i in 1 2 3 4 5; do
        say "echo shell-$run-$i"
        e2e_wait_for "^shell-$run-$i( |\$)" 15
        still_waiting || e2e_fail "$what: the game in the background is in state $(game_state), $(wait_channel)"
    done
    [ "$how" = STOP ] || no_game_shown || e2e_fail "$what: the game drew in the background"
    say "fg; echo status-$run=\$?"
    e2e_wait_for "SCORE" 15
    # After SIGSTOP the screen never left, so SCORE shows before the game is
    # back; keys that come before it are dropped with those typed meanwhile.
    E2E_TIMEOUT=15 e2e_wait_until in_frame_sleep
    e2e_keys q
    e2e_wait_for "^status-$run=0( |\$)" 15
    e2e_wait_until shell_screen
    log_ended_by 0
done

# With tostop, each write to the terminal from the background stops the
# writer: the shut-down of a game killed while stopped writes its score line
# all the same, and ends.
say "stty tostop"
what="kill %1 with tostop"
start_game play
stop_game C-z
say "kill %1"
expect_end 143
e2e_screen | grep -qE "Final score: [0-9]+\." || e2e_fail "$what: no score line"
say "stty -tostop"

e2e_pass "signals 32 and 33 end the game cleanly; a stopped game sent TERM or HUP (with CONT, or TERM alone and then fg, or CONT and then TERM) ends with 128 + n and the screen given back, tostop or not; continued with bg it waits without stopping, drawing or running frames, and fg brings it back"
