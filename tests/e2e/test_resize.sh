# Resizes on the title, on the how-to-play page, in play and while paused:
# a resize is no key, the paused picture stays whole whatever the size, and
# after the game the shell's screen holds none of the game's cells, also
# when the terminal grew (tmux spills the cells drawn beyond the width the
# game began at into the shell's screen unless they are cleared).
source "$(dirname "$0")/lib.sh" "$1"

# What the pane shows once the game has ended, blank lines left out.
after_exit() { e2e_screen | sed 's/ *$//' | grep -v '^$'; }

title_records() { e2e_log | grep -ac '^Message: GAMESTART HAS BEEN CREATED'; }

# The seconds the countdown shows, or nothing once the character has come.
countdown() { e2e_screen | sed -nE 's/.*Get ready: ([0-9]+).*/\1/p'; }
counted_on() { local now; now=$(countdown); [ -z "$now" ] || ((now < $1)); }
walls_at_bottom() { [ "$(e2e_char 26 23)" = "@" ]; }

# 1. The title and its page: the page drawn after one resize survives another,
#    and only "h" and "q" reach the title.
e2e_start 80 24
e2e_wait_for "Press P to Play" 15
e2e_tmux resize-window -t e2e -x 100 -y 30
e2e_keys h
e2e_wait_for "how to play" 10
e2e_tmux resize-window -t e2e -x 90 -y 28
# The resize is signalled before "q" is typed, so the game reads it first.
e2e_keys q
e2e_expect_exit 0
[ "$(title_records)" = 2 ] || e2e_fail "the title heard $(title_records) keys, not 2 (h and q): a resize was taken for a key"
[ -z "$(after_exit)" ] || e2e_fail "the shell's screen holds the game's cells after a grown title: $(after_exit)"
e2e_stop

# 2. In play, grown: the exit line alone is left on the shell's screen.
e2e_start 80 24
e2e_wait_for "Press P to Play" 15
e2e_keys p
e2e_wait_for "Get ready: [0-9]" 15
seen=$(countdown)
e2e_tmux resize-window -t e2e -x 100 -y 30
# Frames drawn at the new size: the countdown has gone on, or the character
# has come.
E2E_TIMEOUT=20 e2e_wait_until counted_on "$seen"
e2e_keys q
e2e_expect_exit 0
left=$(after_exit)
grep -qE '^Final score: [0-9]+\.' <<<"$left" && [ "$(wc -l <<<"$left")" = 1 ] \
    || e2e_fail "after a game in a grown terminal the shell's screen holds more than the exit line: $left"
e2e_stop

# 3. Paused: the picture, clipped to a smaller terminal, is whole again once
#    the terminal has grown back, and nothing in it has moved. tmux itself
#    clips the screen it shows; only the game can bring back what it clipped.
e2e_start 80 24
e2e_wait_for "Press P to Play" 15
e2e_keys p
E2E_TIMEOUT=20 e2e_wait_until walls_at_bottom
e2e_pause
paused=$E2E_HELD
grep -q '@' <<<"$paused" || e2e_fail "no walls in the paused picture"
# shows COLS ROWS: the screen is the paused picture cut to that size, blank beyond it.
shows() {
    local expected
    expected=$(sed -n "1,$2p" <<<"$paused" | cut -c "1-$1")
    [ "$(e2e_screen | sed -n "1,24p" | cut -c "1-$1")" = "$expected" ] || return 1
    [ -z "$(e2e_screen | cut -c 81- | tr -d ' \n')" ] && [ -z "$(e2e_screen | sed -n '25,$p' | tr -d ' \n')" ]
}
for size in 60x20 80x24 100x30 80x24; do
    cols=${size%x*} rows=${size#*x}
    e2e_tmux resize-window -t e2e -x "$cols" -y "$rows"
    ((rows > 24)) && rows=24
    ((cols > 80)) && cols=80
    E2E_TIMEOUT=20 e2e_wait_until shows "$cols" "$rows"
done
e2e_keys q
e2e_expect_exit 0
e2e_stop

# 4. Ctrl-Z in a grown terminal, from a shell with job control: while the
#    game is stopped the shell's screen holds only the shell's own lines.
e2e_tmux new-session -d -s e2e -x 80 -y 24 "cd $E2E_DIR && PS1='$ ' exec bash --norc --noprofile -i" \
    || e2e_fail "tmux could not start"
# Typed only once the shell reads its line: earlier, the terminal echoes it.
e2e_wait_for '^\$ $' 10
e2e_keys "echo shell-before" Enter
e2e_wait_for '^shell-before' 10
e2e_keys "$E2E_BIN" Enter
e2e_wait_for "Press P to Play" 15
e2e_tmux resize-window -t e2e -x 100 -y 30
e2e_keys h
e2e_wait_for "how to play" 10
e2e_keys C-z
e2e_wait_for "Stopped" 10
first=$(e2e_screen | grep -v '^ *$' | head -n 1)
[ "$first" = '$ echo shell-before' ] || e2e_fail "stopped in a grown terminal, the shell's screen begins with the game's: '$first'"
e2e_keys fg Enter
e2e_wait_for "how to play" 10
e2e_keys q
e2e_wait_for "^\\$ $" 10
e2e_stop

e2e_pass "a resize is no key; the paused picture survives resizes; a grown terminal is given back clean, on Ctrl-Z too"
