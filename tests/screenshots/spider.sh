#!/bin/bash
# The three Spider games in the real program under Xvfb with a fresh home, driven with xdotool as
# a player would: each opened from the game list, a press on a face-down stack, right clicks on
# every column's face-up tile, plain clicks, a double click, a drag, a deal from the reserve by a
# click, Hint until none is left, Undo; a position with an empty column where the reserve press
# is refused with its message sheet, then Undo refills the column and the press deals; and its
# won fixture, one run short, opened with Open…, its stacked run fanned out by a press and
# dragged to a foundation (Short Spider: right-clicked), which ends in the victory dialog.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/spider.sh [build folder] [output folder]
set -euo pipefail
prefix=spider
source "$(dirname "$0")/program.sh"
cmake --build "$build" --target tilvora_solitaire -j"$(nproc)" >/dev/null
tool="$build/tools-bin/tilvora_solitaire"

# Board units to play-window pixels (a tile's centre) for the 800 x 640 window: columns of 27
# pixels from x 216, rows of 36 pixels from y 204. Column k's display row r is at (k + 4, r + 0.5).
at() { awk -v c="$1" -v r="$2" 'BEGIN { printf "%d %d", 216 + 27.08 * c + 13, 204 + 36.1 * r + 18 }'; }
place() { at $(($1 + 4)) "$2.5"; }
reserve() { at 1 8.5; }
rclick() { xdotool mousemove --window "$play" $1 $2 click 3; sleep 0.5; }
lclick() { xdotool mousemove --window "$play" $1 $2 click 1; sleep 0.5; }
drag() {
    xdotool mousemove --window "$play" $1 $2 mousedown 1
    sleep 0.2
    xdotool mousemove --window "$play" $(($1 + 10)) $(($2 + 10))
    sleep 0.2
    xdotool mousemove --window "$play" $3 $4
    sleep 0.2
    xdotool mouseup 1
    sleep 0.8
}
# Opens a saved game through the Open… panel; a click on the felt first gives the play field the
# keyboard back.
open_file() {
    click "$play" 700 560
    key_to "$play" ctrl+o
    sleep 1.5
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 1.5
}
# The won fixture with its last steps taken back, saved with a running clock; prints the first
# step taken back.
rewind() { "$tool" rewind "$here/tests/fixtures/solitaire/won/$1.vozk" "$2" "$home/$1-$2.vozk"; }

open_list first
for game in "RudUdize Spider:spider:187" "Short Spider:shortspider:149" "Long Spider:longspider:0"; do
    IFS=: read -r name key refused <<<"$game"
    click "$list" 950 106
    xdotool key ctrl+a
    xdotool type --delay 40 "$name"
    sleep 0.8
    xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
    play=$(window "Tilvora: $name")
    focus "$play"
    # The window opens zoomed to the screen; the coordinates below are those of 800 x 640.
    xdotool windowmove "$play" 0 0
    xdotool windowsize "$play" 800 640
    snap "$key-deal" 1.5
    # A press on the face-down stack changes nothing; right clicks move the face-up tiles.
    lclick $(place 0 0)
    for k in $(seq 0 11); do rclick $(place "$k" 1); done
    snap "$key-right-clicks" 0.5
    # Plain clicks, a double click (two clicks) and a drag from column 0 to column 6.
    lclick $(place 2 1)
    lclick $(place 5 1)
    lclick $(place 5 1)
    drag $(place 0 1) $(place 6 2)
    snap "$key-clicks" 0.5
    # A click on the reserve deals a tile onto every column.
    lclick $(reserve)
    snap "$key-reserve-deal" 1
    # Hint until it has nothing left: the status bar then says so.
    for _ in $(seq 1 150); do
        key_to "$play" ctrl+h
        sleep 0.12
    done
    snap "$key-hints" 0.8
    key_to "$play" ctrl+z
    sleep 0.5
    key_to "$play" ctrl+z
    snap "$key-undo" 1
    if [ "$refused" != 0 ]; then
        # An empty column and a longer one: the press is refused with the status text and the
        # message sheet; Undo fills the column again and the press deals.
        rewind "$key" "$refused" >/dev/null
        open_file "$home/$key-$refused.vozk"
        snap "$key-empty-column" 0.5
        lclick $(reserve)
        snap "$key-refused" 1
        # The sheet's OK, then Undo (a click on the felt gives the play field the keyboard back).
        click "$play" 516 162
        sleep 0.8
        click "$play" 700 560
        key_to "$play" ctrl+z
        sleep 1
        lclick $(reserve)
        snap "$key-dealt" 1
    fi
    # One run short of the win: the run's column from the step taken back.
    read -r _ _ _ _ _ column _ _ < <(rewind "$key" 1)
    open_file "$home/$key-1.vozk"
    snap "$key-near-won" 0.5
    if [ "$key" = shortspider ]; then
        rclick $(place "$column" 0)
    else
        lclick $(place "$column" 0)
        snap "$key-fanned" 0.8
        drag $(place "$column" 0) $(at 0 1)
    fi
    snap "$key-victory" 2
    # OK leaves the dialog and the play window: back to the list.
    victory_ok
    list=$(window "Tilvora \[Ann\]")
done
snap back-to-list 0.5
quit
