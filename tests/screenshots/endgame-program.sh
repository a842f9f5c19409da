#!/bin/bash
# The score windows in the real program under Xvfb, opened as a player would: High Scores from
# the list window's toolbar (Submit stays off without an identity), then a listed game's
# Statistics from the Game menu.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/endgame-program.sh [build folder] [output folder]
set -euo pipefail
prefix=endgame-program
source "$(dirname "$0")/program.sh"

open_list first
click "$list" 272 50
window "High Scores" >/dev/null
snap highscores 1
# Done, at its place on the 1280 x 900 screen.
xdotool mousemove 927 638 click 1
sleep 0.5
click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "freecell"
sleep 0.5
click "$list" 120 172
click "$list" 82 8
snap gamemenu 0.7
click "$list" 116 95
snap statistics 1.2
xdotool mousemove 887 661 click 1
sleep 0.5
quit
