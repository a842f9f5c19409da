#!/bin/bash
# The Gaps games in the real program under Xvfb with a fresh home, driven with xdotool as a
# player would: "RudUdize Gaps" opened from the game list on deal 1, a drag, a plain click, a
# double click and right clicks, Hint until none is left, Undo, the redeal place pressed until
# it refuses, a redeal undone; then a nearly won game opened and finished with a drag, and the
# same for "Compulsive Gaps" from the list.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/gaps.sh [build folder] [output folder]
set -euo pipefail
prefix=gaps
source "$(dirname "$0")/program.sh"
fixtures="$here/tests/fixtures/solitaire/nearlywon"

# The centre of cell (column, row) in the play window: RudUdize Gaps, then Compulsive Gaps.
cell() { echo $((183 + 36 * $1)) $((160 + 72 * $2)); }
quilt_cell() { echo $((75 + 36 * ($1 + 10 * ($2 / 5)))) $((160 + 72 * ($2 % 5))); }
drag() {
    xdotool mousemove --window "$play" $1 $2 mousedown 1
    sleep 0.2
    xdotool mousemove --window "$play" $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 ))
    sleep 0.2
    xdotool mousemove --window "$play" $3 $4
    sleep 0.2
    xdotool mouseup 1
}
right() { xdotool mousemove --window "$play" $1 $2 click 3; }
key() { key_to "$play" "$@"; }
# Open… from the Game menu with the path typed into the panel.
open_file() {
    key ctrl+o
    sleep 1
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 1.5
}

open_list first
open_game "RudUdize Gaps" 800 640
select_deal 1
snap deal1 0.8
# The 4a of row 0 dragged into the gap after the 3a of row 2.
drag $(cell 8 0) $(cell 3 2)
snap drag
# A plain click: the S2 of row 3 goes to its own row's gap after the S1.
click "$play" $(cell 3 3)
snap click
# A double click on the S2 of row 2: the first click moves it to row 4, the second finds nothing.
xdotool mousemove --window "$play" $(cell 1 2) click --repeat 2 --delay 80 1
snap doubleclick
# Right clicks: the F4 of row 0 goes after the F3 of row 1; the 1c fits nowhere and stays.
right $(cell 0 0)
snap right
right $(cell 1 0)
snap right-refused
for _ in $(seq 1 60); do
    key ctrl+h
    sleep 0.15
done
snap hints-done 1
key ctrl+z
key ctrl+z
snap undo 1
# The redeal place pressed until it refuses; its marker turns used after the last one.
click "$play" 114 342
snap redeal1 1.2
click "$play" 114 342
snap redeal2 1.2
click "$play" 114 342
snap redeal-refused 1
click "$play" 133 8
snap action-menu 0.6
xdotool key Escape
key ctrl+z
snap redeal-undone 1.2

# A game one drag from its end: the F4 of row 1 into row 0's last gap; the victory dialog.
open_file "$fixtures/gaps.vozk"
snap nearly-won
drag $(cell 14 1) $(cell 13 0)
snap victory 1.5
xdotool key Return
sleep 1

list=$(window "Tilvora \[Ann\]")
open_game "Compulsive Gaps" 800 640
select_deal 1
snap compulsive-deal1 0.8
for _ in $(seq 1 20); do
    key ctrl+h
    sleep 0.15
done
snap compulsive-hints 1
key Return
snap compulsive-redeal 1.2
open_file "$fixtures/compulsivegaps.vozk"
snap compulsive-nearly-won
drag $(quilt_cell 7 9) $(quilt_cell 8 2)
snap compulsive-victory 1.5
xdotool key Return
sleep 1
list=$(window "Tilvora \[Ann\]")
quit
grep -v 'XDG_RUNTIME_DIR' "$home/log.txt" | tail -20 || true
