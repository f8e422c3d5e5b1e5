# Every signal that ends the game ends it through the normal shut-down: the
# terminal gets echo and line mode back, the log ends with "LogManger ended.",
# and the status is 128 + the signal's number. Two at once end it once, with
# the first one's status. A broken pipe or an exceeded file size does not end
# it. A stop gives the shell a normal terminal, and the resumed game repaints
# its whole screen and goes on.
source "$(dirname "$0")/lib.sh" "$1"

GAME_BIN=$E2E_BIN

BEST_FILE=$XDG_STATE_HOME/quillmere/best-score

# expect_clean_end WHAT STATUS [PHASE]: how the run just ended; after play the
# score line is shown on the shell's screen and the score is kept.
expect_clean_end() {
    local what=$1 status=$2 phase=${3:-title}
    e2e_expect_exit "$status" 15
    grep -qw -- '-icanon' "$E2E_DIR/stty-after" && e2e_fail "$what: the terminal was left without line mode"
    grep -qw -- '-echo' "$E2E_DIR/stty-after" && e2e_fail "$what: the terminal was left without echo"
    grep -qw -- 'icanon' "$E2E_DIR/stty-after" || e2e_fail "$what: no terminal modes recorded: $(cat "$E2E_DIR/stty-after")"
    local last
    last=$(e2e_log | tail -n 1)
    [[ "$last" == "Message: LogManger ended.LOG_TIME:"* ]] || e2e_fail "$what: the log's last record is '$last'"
    [ "$(e2e_log | grep -ac '^Message: LogManger ended\.')" = 1 ] || e2e_fail "$what: the log was not closed exactly once"
    [ "$(e2e_log | grep -ac '^Message: Ending on signal')" = 1 ] || e2e_fail "$what: the game did not end exactly once"
    if [ "$phase" = play ]; then
        e2e_wait_for "^Final score: [0-9]+\." 5
        [ -s "$BEST_FILE" ] || e2e_fail "$what: the score was not saved"
    fi
}

# start_in PHASE: the game on its title screen, or in play.
start_in() {
    rm -rf "$XDG_STATE_HOME"
    e2e_start 80 24 ${2:+"$2"}
    e2e_wait_for "Press P to Play" 15
    if [ "$1" = play ]; then
        e2e_keys p
        e2e_wait_for "SCORE" 15
    fi
}

# Each signal once on the title screen and once in play; Ctrl-C is typed.
for case in "INT title C-c" "TERM title" "HUP title" "INT play C-c" "TERM play" "HUP play" "QUIT play" \
    "USR1 play" "USR2 title" "ALRM play" "VTALRM title" "PROF title" "PWR play" "STKFLT title" "XCPU play" \
    "RTMIN play" "RTMAX title"; do
    read -r name phase key <<<"$case"
    number=$(kill -l "$name")
    start_in "$phase"
    if [ -n "${key:-}" ]; then
        e2e_keys "$key"
    else
        kill "-$name" "$(e2e_pid)"
    fi
    expect_clean_end "SIG$name in $phase" $((128 + number)) "$phase"
    e2e_stop
done

# pending PID NUMBER: the signal has not yet been handed to the process's
# handler. Read without a fork, to be quick; a process gone has none.
pending() {
    local bit=$((1 << ($2 - 1))) key value
    [ -r "/proc/$1/status" ] || return 1
    while read -r key value; do
        case $key in
        SigPnd: | ShdPnd:) (((0x$value & bit) != 0)) && return 0 ;;
        esac
    done <"/proc/$1/status" 2>/dev/null
    return 1
}

# send_pair FIRST SECOND: SECOND as soon as the game has taken FIRST, long
# before the frame's end where the loop acts on it.
send_pair() {
    local pid number deadline=$((SECONDS + 5))
    pid=$(e2e_pid)
    number=$(kill -l "$1")
    kill "-$1" "$pid"
    while pending "$pid" "$number"; do
        ((SECONDS < deadline)) || e2e_fail "SIG$1 was never taken"
    done
    kill "-$2" "$pid" 2>/dev/null
}

stopped_game() { [[ "$(cat "/proc/$(e2e_pid)/stat")" =~ \)\ T ]]; }

# send_together A B: both pending at once, as from a paste; the kernel then
# hands them over lowest number first, and that one comes first.
send_together() {
    kill -STOP "$(e2e_pid)"
    e2e_wait_until stopped_game
    kill "-$1" "$(e2e_pid)"
    kill "-$2" "$(e2e_pid)"
    kill -CONT "$(e2e_pid)"
}

# Every order of two of the four, on the title and in play by turns; each
# pair also at once.
turn=0
for first in INT TERM HUP QUIT; do
    for second in INT TERM HUP QUIT; do
        [ "$first" = "$second" ] && continue
        phase=title
        (((turn++ % 2) == 1)) && phase=play
        start_in "$phase"
        send_pair "$first" "$second"
        expect_clean_end "SIG$first then SIG$second in $phase" $((128 + $(kill -l "$first"))) "$phase"
        e2e_stop
        [[ "$first" < "$second" ]] || continue
        start_in "$phase"
        send_together "$first" "$second"
        low=$(($(kill -l "$first") < $(kill -l "$second") ? $(kill -l "$first") : $(kill -l "$second")))
        expect_clean_end "SIG$first and SIG$second at once in $phase" $((128 + low)) "$phase"
        e2e_stop
    done
done

# A paste holding ^C and ^\: the terminal sends both signals at once.
start_in play
e2e_keys C-c 'C-\'
expect_clean_end "^C and ^\\ pasted in play" $((128 + $(kill -l INT))) play
e2e_stop

# A crash, raised by a fault or sent: the terminal gets its modes back and
# the shell its own screen, and the game dies of the signal. A sanitizer's
# handlers, in a sanitized build, would end it their own way instead.
no_sanitizer_handlers="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0"
for case in "SEGV play" "BUS title" "FPE play" "ILL title" "ABRT play" "TRAP title" "SYS play"; do
    read -r name phase <<<"$case"
    start_in "$phase" "$no_sanitizer_handlers"
    kill "-$name" "$(e2e_pid)"
    e2e_expect_exit $((128 + $(kill -l "$name"))) 15
    grep -qw -- 'icanon' "$E2E_DIR/stty-after" || e2e_fail "SIG$name in $phase: no terminal modes recorded"
    grep -qw -- '-icanon' "$E2E_DIR/stty-after" && e2e_fail "SIG$name in $phase: the terminal was left without line mode"
    grep -qw -- '-echo' "$E2E_DIR/stty-after" && e2e_fail "SIG$name in $phase: the terminal was left without echo"
    e2e_screen | grep -qE "Press P to Play|SCORE" && e2e_fail "SIG$name in $phase: the game's screen was left up"
    e2e_stop
done

# A failed write fails as a write, and I/O-possible is no request to stop;
# the game goes on and still quits with "q".
start_in play
for name in PIPE XFSZ IO; do
    kill "-$name" "$(e2e_pid)"
done
e2e_keys q
e2e_expect_exit 0 15
e2e_stop

# modes_in_play: the terminal's modes, read from outside while the game holds it.
modes_in_play() { stty -a <"$(e2e_tmux display -p -t e2e '#{pane_tty}')"; }

# A stop needs a job-control shell: in the pane's own process group the kernel
# would discard it. Shells restore their own terminal modes when a job stops,
# which would hide a game that did not; this one does not. It runs the game
# as its foreground job, notes the terminal while the job is stopped, and
# puts the job back in the foreground when the file "resume" appears.
cat >"$E2E_DIR/jobshell" <<'SHELL'
#!/usr/bin/perl
use strict;
use POSIX qw(:sys_wait_h :signal_h setpgid tcsetpgrp getpgrp);
$SIG{TTOU} = 'IGNORE';
my $game = fork();
if ($game == 0) {
    setpgid(0, 0);
    $SIG{TTOU} = 'DEFAULT';
    open(my $pid, '>', 'game-pid') or die; print $pid "$$\n"; close $pid;
    exec($ENV{GAME}) or die "cannot run $ENV{GAME}";
}
setpgid($game, $game);
tcsetpgrp(0, $game);
while (1) {
    waitpid($game, WUNTRACED) == $game or exit 1;
    my $status = ${^CHILD_ERROR_NATIVE};
    if (WIFSTOPPED($status)) {
        tcsetpgrp(0, getpgrp());
        system('stty -a > stty-stopped.tmp 2>&1; mv stty-stopped.tmp stty-stopped');
        select(undef, undef, undef, 0.1) until -e 'resume';
        unlink('resume', 'stty-stopped');
        tcsetpgrp(0, $game);
        kill('CONT', -$game);
        next;
    }
    tcsetpgrp(0, getpgrp());
    exit(WIFEXITED($status) ? WEXITSTATUS($status) : 128 + WTERMSIG($status));
}
SHELL
chmod +x "$E2E_DIR/jobshell"
E2E_BIN=$E2E_DIR/jobshell

game_pid() { cat "$E2E_DIR/game-pid"; }
game_started() { [ -s "$E2E_DIR/game-pid" ]; }
stopped() { [ -e "$E2E_DIR/stty-stopped" ]; }
title_back() { [ "$(e2e_screen)" = "$before" ]; }
repainted() { e2e_screen | grep -q "SCORE" && ! e2e_screen | grep -q "typed while stopped again"; }

e2e_start 80 24 GAME="$GAME_BIN"
e2e_wait_for "Press P to Play" 15
e2e_wait_until game_started
before=$(e2e_screen)
kill -TSTP "$(game_pid)"
e2e_wait_until stopped
grep -qw -- '-icanon' "$E2E_DIR/stty-stopped" && e2e_fail "while stopped the terminal has no line mode"
grep -qw -- '-echo' "$E2E_DIR/stty-stopped" && e2e_fail "while stopped the terminal has no echo"
e2e_screen | grep -q "Press P to Play" && e2e_fail "while stopped the game's screen was still up"
# Typed while stopped, echoed by the terminal: the repaint must cover it.
e2e_keys -l "garbage typed while stopped"
touch "$E2E_DIR/resume"
E2E_TIMEOUT=15 e2e_wait_until title_back
# A stop no process can catch leaves the terminal as it is; the continue
# alone must bring back the whole screen over what others wrote meanwhile.
kill -STOP "$(game_pid)"
e2e_wait_until stopped
printf '\033[3;3Hwritten over the stopped game\033[20;1Hand here' >"$(e2e_tmux display -p -t e2e '#{pane_tty}')"
touch "$E2E_DIR/resume"
E2E_TIMEOUT=15 e2e_wait_until title_back
e2e_keys p
e2e_wait_for "SCORE" 15
modes_in_play | grep -qw -- '-ixon' || e2e_fail "in play after a stop flow control is on"
# A second stop, in play, must leave and come back as the first did.
kill -TSTP "$(game_pid)"
e2e_wait_until stopped
grep -qw -- '-icanon' "$E2E_DIR/stty-stopped" && e2e_fail "while stopped again the terminal has no line mode"
grep -qw -- '-echo' "$E2E_DIR/stty-stopped" && e2e_fail "while stopped again the terminal has no echo"
grep -qE -- '(^| )ixon( |$)' "$E2E_DIR/stty-stopped" || e2e_fail "while stopped again the shell has no flow control"
e2e_screen | grep -q "SCORE" && e2e_fail "while stopped again the game's screen was still up"
e2e_keys -l "typed while stopped again"
touch "$E2E_DIR/resume"
e2e_wait_for "SCORE" 15
e2e_wait_until repainted
modes_in_play | grep -qw -- '-ixon' || e2e_fail "in play after the second stop flow control is on"
e2e_keys q
e2e_expect_exit 0 15

e2e_pass "INT, TERM, HUP, QUIT, USR1, USR2, ALRM, VTALRM, PROF, PWR, STKFLT, XCPU and real-time signals end cleanly with 128 + n, two at once with the first; SEGV, BUS, FPE, ILL, ABRT, TRAP and SYS give the terminal back and die of the signal; PIPE, XFSZ and IO are ignored; a stop and resume repaints the whole screen, a second as the first"
