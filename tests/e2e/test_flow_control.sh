#!/bin/bash
# Ctrl-S is a key like any other while the game holds the terminal: output
# goes on, keys act, a TERM ends the game; flow control is the shell's again
# after the game.
source "$(dirname "$0")/lib.sh" "$1"

modes_in_play() { stty -a <"$(e2e_tmux display -p -t e2e '#{pane_tty}')"; }

e2e_start 80 24
e2e_wait_for "Press P to Play" 15
e2e_keys p
e2e_wait_for "SCORE" 15
modes_in_play | grep -qw -- '-ixon' || e2e_fail "in play flow control is on"
e2e_keys C-s
# The pause line can only show if output still flows and keys are read.
e2e_keys p
e2e_wait_for "PAUSED" 10
e2e_keys p
kill -TERM "$(e2e_pid)"
e2e_expect_exit $((128 + $(kill -l TERM))) 10
grep -qE -- '(^| )ixon( |$)' "$E2E_DIR/stty-after" || e2e_fail "after the game the shell has no flow control"
e2e_pass "Ctrl-S stops nothing in play, TERM still ends the game, flow control is back after it"
