#!/bin/bash
# Waterfall, Cumberland and Wall Pairs in the real program under Xvfb with a fresh home, driven
# with xdotool as a player would: each opened from the game list, a group or pair picked and
# taken with clicks, a right click, Undo, then Hint and Return to the end of the deal (the stuck
# sheet's Shuffle on the way), and back to the list.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/puzzles-waterfall-wallpairs.sh [build folder] [output folder]
set -euo pipefail
prefix=walls
source "$(dirname "$0")/program.sh"

# Opens the game through the search field with a double click on its row.
open_game() {
    click "$list" 950 106
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
    sleep 0.8
    xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
    play=$(window "Tilvora: $1")
    # The play window opens at the screen's size: the coordinates below are those of 800 x 640.
    xdotool windowmove "$play" 0 0
    xdotool windowsize "$play" 800 640
    focus "$play"
    sleep 1
}

# Deals the numbered game through the Select sheet of the toolbar.
select_deal() {
    click "$play" 620 50
    sleep 1
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
    xdotool key Return
    sleep 1.5
}

shown() { xdotool search --onlyvisible --name '.*' 2>/dev/null | wc -l; }

# Hints from right clicks on the felt beside the wall, each taken with Return, to the end of the
# deal; the stuck sheet's Shuffle when it offers one. The end dialog's OK goes back to the game
# list. (Once the stuck sheet has handed the keyboard back to the play field, Ctrl+H reaches the
# field as a backspace, which undoes; the right click is the hint a player has there.)
play_to_end() {
    local game=$1 before round
    for round in $(seq 1 40); do
        before=$(shown)
        for _ in $(seq 1 150); do
            xdotool mousemove --window "$play" 760 150 click 3
            sleep 0.15
            key_to "$play" Return
            sleep 0.35
            [ "$(shown)" -gt "$before" ] && break
        done
        if xdotool search --onlyvisible --name "Victory|Complete|Loss" >/dev/null 2>&1; then
            snap "$game-end" 1.5
            xdotool key Return
            sleep 1
            snap "$game-back-to-list" 0.8
            return 0
        fi
        [ "$round" = 1 ] && snap "$game-stuck" 1
        click "$play" 453 170
        [ "$round" = 1 ] && snap "$game-shuffled" 1.5
        sleep 1
    done
    echo "$game did not end" >&2
    return 1
}

open_list first

# Waterfall deal 17: the group of the top tile at column 1 of the bottom row selected and taken
# with two clicks and undone; a right click beside the tiles hints, Return takes the group, undone
# again; then Hint and Return win the deal with one shuffle.
open_game "Waterfall"
snap waterfall-deal 1.5
select_deal 17
snap waterfall-17 0.3
click "$play" 185 550
snap waterfall-selected 0.6
click "$play" 185 550
snap waterfall-removed 1.2
key_to "$play" ctrl+z
snap waterfall-undo 1.2
key_to "$play" ctrl+h
snap waterfall-hint 0.8
key_to "$play" Return
snap waterfall-return 1.2
key_to "$play" ctrl+z
sleep 1
play_to_end waterfall

# Cumberland deal 2 in three layers: the group of the top tile at the bottom left taken with two
# clicks and undone, then Hint and Return to the end with the stuck sheet's Shuffle.
open_game "Cumberland"
snap cumberland-deal 1.5
select_deal 2
snap cumberland-2 0.3
click "$play" 140 550
snap cumberland-selected 0.6
click "$play" 140 550
snap cumberland-removed 1.2
key_to "$play" ctrl+z
sleep 1
play_to_end cumberland

# Wall Pairs deal 500000: two neighbours of one face clicked in turn, right clicks through a
# tile's partners, Return, Undo, then Hint and Return to the end.
open_game "Wall Pairs"
snap wallpairs-deal 1.5
select_deal 500000
snap wallpairs-500000 0.3
xdotool mousemove --window "$play" 195 440 click 3
snap wallpairs-partner-left 0.6
xdotool mousemove --window "$play" 195 440 click 3
snap wallpairs-partner-right 0.6
key_to "$play" Return
snap wallpairs-return 1.2
key_to "$play" ctrl+z
snap wallpairs-undo 1.2
click "$play" 240 560
snap wallpairs-picked 0.6
click "$play" 285 560
snap wallpairs-taken 1.2
key_to "$play" ctrl+h
snap wallpairs-hint 0.6
play_to_end wallpairs
quit
echo "Screenshots in $out:"
ls -1 "$out"/walls-*.png
