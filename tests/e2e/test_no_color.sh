#!/bin/bash
# NO_COLOR set and not empty: not one cell of the title, the how-to-play
# page, play with its power line or the game-over screen is coloured, and
# everything is still bold. Set but empty, it asks for nothing: colour as
# usual.
source "$(dirname "$0")/lib.sh" "$1"

# no_colour_on_screen WHAT: fails unless the screen is bold and carries no colour. tmux
# marks each run of cells with its attributes; 39 and 49 are the terminal's
# own colours, which it names after every reset.
no_colour_on_screen() {
    local ansi coloured
    ansi=$(e2e_screen_ansi)
    coloured=$(grep -oE $'\e\\[[0-9;]*m' <<<"$ansi" | tr -d $'\e[m' | tr ';' '\n' \
        | grep -cE '^(3[0-8]|4[0-8]|9[0-7]|10[0-7])$')
    ((coloured == 0)) || e2e_fail "$1: $coloured colour sequences: $(cat -v <<<"$ansi" | head -n 20)"
    grep -qF $'\e[1m' <<<"$ansi" || e2e_fail "$1: nothing is bold"
}

e2e_start 80 24 NO_COLOR=1
e2e_wait_for 'Press P to Play' 15
no_colour_on_screen "the title"
e2e_keys h
e2e_wait_for 'VORKAN: how to play' 10
no_colour_on_screen "the how-to-play page"
e2e_keys Space
e2e_wait_for 'Press P to Play' 10
e2e_keys p
e2e_wait_for 'Get ready: [0-9]+' 10
no_colour_on_screen "the countdown"
shield_shown() { e2e_screen | grep -qE 'SHIELD [0-9]+'; }
e2e_keys_until x shield_shown
no_colour_on_screen "the shield on the power line"
e2e_wait_for 'Final score: [0-9]+' 40
no_colour_on_screen "the final line"
e2e_expect_exit 0 15
e2e_stop

# The check itself sees colour where there is some.
e2e_start 80 24 NO_COLOR=
e2e_wait_for 'Press P to Play' 15
e2e_screen_ansi | grep -qE $'\e\\[[0-9;]*31m' || e2e_fail "NO_COLOR empty: the title is not red"
e2e_keys q
e2e_expect_exit 0 10

e2e_pass "with NO_COLOR=1 every screen is bold without colour; with NO_COLOR empty the title is red"
