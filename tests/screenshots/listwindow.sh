#!/bin/bash
# The shell's own windows in the real program under Xvfb on a 1600 x 1000 screen, each at the
# size the program opens it: the first player's name (the login name selected), the Help
# Center and a help page that stays after Play, the list window's first size with its info line
# and the box under the picture, the Game and Help menus, About, the preferences' group sizes
# and players, the file panel's types, Esc on Statistics, FreeCell's Action menu and the tile
# legend reopened.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/listwindow.sh [build folder] [output folder]
set -euo pipefail
prefix=listwindow
screen=1600x1000x24
source "$(dirname "$0")/program.sh"

start
window "Tilvora" >/dev/null
sleep 1
snap name 0.3
# The login name is selected: typing replaces it.
xdotool type --delay 40 "Ann"
snap name-typed 0.3
xdotool key Return
center=$(window "Help Center")
sleep 0.4
click "$center" 160 91 # How to play the games
sleep 0.8
snap help-center 0.3
click "$center" 540 320 # Play
list=$(window "Tilvora \[Ann\]")
sleep 1.2
snap list-first-size
eval "$(xdotool getwindowgeometry --shell "$list")"
listw=$WIDTH
echo "list window ${WIDTH}x${HEIGHT} at $X,$Y"
# The help window that stayed open: out of the way to the lower right.
help=$(window "Tilvora Help")
xdotool windowmove "$help" 940 430
sleep 0.5
# A game chosen through the search field: the info line and the box say the same. Without a
# window manager the keyboard stays with the help window until it is given to the list.
xdotool windowfocus --sync "$list" 2>/dev/null || true
click "$list" $((listw - 140)) 106
xdotool type --delay 40 "sea towers"
sleep 0.8
click "$list" 120 172
snap selected 0.8
click "$list" 82 8 # Game
snap game-menu 0.6
# Game > Rules: the selected game's own page.
xdotool key Down Down Down Return
snap rules 0.8
# Game > Statistics, closed by Esc.
click "$list" 82 8
sleep 0.4
xdotool key Down Down Down Down Return
stats=$(window "Statistics")
snap statistics 0.6
xdotool key Escape
sleep 0.6
snap statistics-esc 0.3
# The Help menu, and About.
click "$list" 213 8
snap help-menu 0.6
xdotool key Escape
sleep 0.3
click "$list" 28 8
sleep 0.4
xdotool key Down Return
snap about 0.8
xdotool key Return
sleep 0.4
# Preferences: the group sizes take no minus sign.
click "$list" 150 8
sleep 0.4
xdotool key Down Return
prefs=$(window "^Preferences$")
snap preferences 0.6
eval "$(xdotool getwindowgeometry --shell "$prefs")"
echo "preferences ${WIDTH}x${HEIGHT} at $X,$Y"
click "$prefs" 230 151 # Games in "Most Played"
xdotool key ctrl+a
xdotool type --delay 60 -- "-3"
snap played-minus 0.4
click "$prefs" 288 27 # Background
snap background 0.6
click "$prefs" 366 27 # Audio
snap audio 0.6
click "$prefs" 429 27 # Players
snap players 0.6
click "$prefs" 72 251 # Add…
sleep 0.6
xdotool type --delay 60 "   "
xdotool key Return
snap add-spaces 0.5
xdotool key ctrl+a
xdotool type --delay 60 "Ann"
xdotool key Return
snap add-taken 0.5
xdotool key Escape
sleep 0.4
click "$prefs" 366 27 # Audio
sleep 0.4
click "$prefs" 160 177 # Choose…
sleep 1
snap sound-panel 0.5
xdotool key Escape
sleep 0.5
click "$prefs" 477 444 # Cancel
sleep 0.5
snap after-preferences 0.3
# open_game of program.sh for the list at the size it opened at: its search field stands
# further right.
play_game() {
    click "$list" $((listw - 140)) 106
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
    sleep 0.8
    xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
    play=$(window "Tilvora: $1")
    sleep 1.5
}
# FreeCell's Action menu has no Accept.
play_game "RudUdize FreeCell"
eval "$(xdotool getwindowgeometry --shell "$play")"
echo "play window ${WIDTH}x${HEIGHT} at $X,$Y"
snap freecell 0.3
click "$play" 132 8 # Action
snap freecell-action 0.6
xdotool key Escape
sleep 0.3
xdotool key ctrl+w
sleep 1.5
# The tile legend of a matching game, closed and opened again.
play_game "Standard"
legend() {
    click "$play" 202 8 # Preferences
    sleep 0.5
    xdotool key Up Return
    sleep 0.8
}
legend
snap legend 0.3
legend
legend
snap legend-again 0.3
legend
# The matching options: a colour well whose check box is off is drawn switched off.
click "$play" 202 8 # Preferences
sleep 0.5
xdotool key Down Down Return
options=$(window "Options")
snap options 0.6
xdotool key Escape
sleep 0.5
snap options-esc 0.3
kill "$pid" 2>/dev/null || true
echo "Screenshots in $out:"
ls -1 "$out"/listwindow-*.png
