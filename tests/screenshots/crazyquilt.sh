#!/bin/bash
# The four Crazy Quilt games in the real program under Xvfb with a fresh home, driven with xdotool
# as a player would: each opened from the game list; on Crazy Quilt deal 1 a turned tile dragged to
# its foundation, the window made larger and a turned tile dropped on the wrong foundation (it goes
# to the right one), the stock clicked out and turned over, a second turn refused, Hint until none
# and Undo; Indian Carpet's stock dealt out with no redeal, Japanese Rug and Car Park (its
# foundation marks) played on Hint.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/crazyquilt.sh [build folder] [output folder]
set -euo pipefail
prefix=crazyquilt
source "$(dirname "$0")/program.sh"

drag() {
    xdotool mousemove --window "$play" "$1" "$2" mousedown 1
    sleep 0.2
    xdotool mousemove --window "$play" $((($1 + $3) / 2)) $((($2 + $4) / 2))
    sleep 0.2
    xdotool mousemove --window "$play" "$3" "$4"
}
keys() {
    key_times "$play" "$@"
}
clicks() {
    for _ in $(seq 1 "$3"); do
        click "$play" "$1" "$2"
        sleep 0.25
    done
}
close_game() {
    key_to "$play" ctrl+w
    sleep 1
}

open_list first
open_game "Crazy Quilt"
snap deal 0.5
# A small window first, for small tiles.
xdotool windowmove "$play" 0 0
xdotool windowsize "$play" 800 640
sleep 1
# Deal 1 from the Select sheet.
click "$play" 620 50
sleep 1
xdotool key ctrl+a
xdotool type --delay 40 "1"
xdotool key Return
snap deal1 1
# The turned 2 of the second suit at quilt column 7, row 2 onto the 1 of its suit, held mid-way.
drag 570 357 345 178
snap dragging 0.5
xdotool mouseup 1
snap dropped 0.8
# Larger tiles: the turned 8 at column 7, row 4 dropped on the 1 at the left goes to its 9.
xdotool windowsize "$play" 1200 880
sleep 1.5
drag 815 580 348 460
snap large-dragging 0.5
xdotool mouseup 1
snap large-dropped 0.8
# The stock clicked out, then turned over once; a further turn is refused.
clicks 300 245 32
snap stock-dealt 0.8
click "$play" 300 245
snap redealt 0.8
clicks 300 245 32
click "$play" 300 245
snap second-redeal-refused 0.8
keys ctrl+h 120
snap hints-done 1
keys ctrl+z 6 0.3
snap undone 1
close_game

open_game "Indian Carpet"
xdotool windowsize "$play" 1200 880
sleep 1
clicks 300 245 33
snap indiancarpet-no-redeal 0.8
keys ctrl+h 40
snap indiancarpet-hints 1
close_game

open_game "Japanese Rug"
xdotool windowsize "$play" 1200 880
sleep 1
keys ctrl+h 60
snap japaneserug-hints 1
close_game

open_game "Car Park"
xdotool windowsize "$play" 1200 880
snap carpark-deal 1.5
keys ctrl+h 60
snap carpark-hints 1
close_game
snap list 0.5
quit
echo "Screenshots in $out:"
ls -1 "$out"/crazyquilt-*.png
