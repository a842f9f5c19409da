#!/bin/bash
# Window places kept on a 1600 x 1000 screen and brought back on a 1024 x 768 one: the list at
# 400,200 (1180 x 780) and a play window at 500,300 (1100 x 700) are left there, the program
# quits, and starts again on the smaller screen. Both windows, the message of an autosave that
# does not read, Statistics and the help window must stand on the screen, whole.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/smaller-screen.sh [build folder] [output folder]
set -euo pipefail
prefix=smaller-screen
screen=1600x1000x24
source "$(dirname "$0")/program.sh"

geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$2 ${WIDTH}x${HEIGHT} at $X,$Y"
}

open_list first
open_game "RudUdize FreeCell"
xdotool windowmove "$play" 500 300
xdotool windowsize "$play" 1100 700
sleep 1
snap large-play
close_game
xdotool windowmove "$list" 400 200
xdotool windowsize "$list" 1180 780
sleep 1
snap large-list
# Quit from the toolbar's last button, 26 pixels in from the list's right edge.
click "$list" 1154 50
wait "$pid" || true
pid=""

# An unreadable FreeCell autosave: opened next time, it is told and a new deal follows.
mkdir -p "$XDG_DATA_HOME/Tilvora/Ann"
: >"$XDG_DATA_HOME/Tilvora/Ann/freecell.vozk"

# The same display again, as a 1024 x 768 screen.
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
Xvfb "$display" -screen 0 1024x768x24 -ardelay 30000 -arinterval 30000 >/dev/null 2>&1 &
xvfb=$!
sleep 1
start
center=$(window "Help Center")
sleep 0.3
geometry "$center" "help center"
click "$center" 160 163 # Tilvora Help
help=$(window "Tilvora Help")
sleep 0.8
snap small-help 0.3
geometry "$help" "help window"
# It stands over the Help Center's Play button on this screen: closed with Esc first.
key_to "$help" Escape
sleep 0.5
click "$center" 540 320
list=$(window "Tilvora \[Ann\]")
sleep 1.2
snap small-list
geometry "$list" "list"
listw=$WIDTH
# FreeCell found through the search field, 250 pixels in from the list's right edge, and
# selected. Without a window manager the keyboard stays with the help window until it is given
# to the list.
focus "$list"
click "$list" $((listw - 250)) 106
xdotool key ctrl+a
xdotool type --delay 40 "RudUdize FreeCell"
sleep 0.8
click "$list" 120 172
sleep 0.5
# Statistics from the Game menu, over the list.
click "$list" 82 8
sleep 0.4
xdotool key Down Down Down Down Return
stats=$(window "Statistics")
snap small-statistics 0.6
geometry "$stats" "statistics"
xdotool key Escape
sleep 0.6
# Opened: the autosave does not read.
xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
sleep 1.5
snap small-autosave-message
echo "windows up:"
xdotool search --onlyvisible --name "." 2>/dev/null | while read -r w; do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    echo "  '$(xdotool getwindowname "$w")' ${WIDTH}x${HEIGHT} at $X,$Y"
done
xdotool key Return
play=$(window "Tilvora: RudUdize FreeCell \[")
sleep 1.5
snap small-play
geometry "$play" "play window"
quit_from_menu || true
