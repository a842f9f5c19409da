#!/bin/bash
# The Four Rivers and Wall games in the real program under Xvfb with a fresh home, driven with
# xdotool as a player would: each of the ten opened from the game list by its name in the search
# field; in Four Rivers a hinted pair taken with Return and undone, the Statistics window, the
# menus, Save through the file panel and the same file opened again; in Great Wall hinted groups
# taken until the wall is done or stuck.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/puzzles-rivers-wall.sh [build folder] [output folder]
set -euo pipefail
prefix=puzzles
source "$(dirname "$0")/program.sh"

# Back to the list with the play window's Close (toolbar, right end).
close_game() {
    click "$1" 1250 50
    sleep 1
}
shown() { xdotool search --onlyvisible --name '.*' 2>/dev/null | wc -l; }
menu() { click "$play" "$1" 8; sleep 0.6; click "$play" "$2" "$3"; }

open_list first
open_game "Four Rivers"
snap fourrivers-deal 1.5
key_to "$play" ctrl+h
snap fourrivers-hint 0.8
key_to "$play" Return
snap fourrivers-pair 1
key_to "$play" ctrl+z
snap fourrivers-undo 0.8
# The menus follow the game: Undo off, Redo on after the undo.
click "$play" 133 8
snap fourrivers-action-menu 0.8
click "$play" 133 8
sleep 0.3
click "$play" 82 8
snap fourrivers-game-menu 0.8
click "$play" 82 8
sleep 0.3
# The Statistics window from the game toolbar, closed with Done.
click "$play" 700 50
snap fourrivers-statistics 1.2
xdotool mousemove 887 661 click 1
sleep 0.5
# Without a window manager a click on the felt gives the window back the keyboard.
click "$play" 1200 840
# A pair taken, saved with Game > Save into the file panel, then a second pair; Game > Open…
# brings back the saved position.
key_to "$play" ctrl+h
sleep 0.3
key_to "$play" Return
sleep 0.5
menu 82 110 163
snap fourrivers-save-panel 1.2
xdotool type --delay 30 "$home/rivers.vozk"
xdotool key Return
sleep 1
test -s "$home/rivers.vozk" || { echo "Save wrote no file" >&2; exit 1; }
click "$play" 1200 840
key_to "$play" ctrl+h
sleep 0.3
key_to "$play" Return
snap fourrivers-two-pairs 0.8
menu 82 110 141
snap fourrivers-open-panel 1.2
xdotool type --delay 30 "$home/rivers.vozk"
xdotool key Return
snap fourrivers-opened 1.5
close_game "$play"

# The other games of both families, each dealt; in the Wall games Hint and Return take groups.
for game in "Shisen-Sho" "Two Rivers" "Four Square" "River Deep" "Three Deep" "Four Deep"; do
    open_game "$game"
    snap "$(echo "$game" | tr -d ' -' | tr 'A-Z' 'a-z')-deal" 1.5
    close_game "$play"
done
for game in "Great Wall" "Hard Wall" "Easy Wall"; do
    open_game "$game"
    name=$(echo "$game" | tr -d ' ' | tr 'A-Z' 'a-z')
    snap "$name-deal" 1.5
    before=$(shown)
    for _ in $(seq 1 12); do
        key_to "$play" ctrl+h
        sleep 0.2
        key_to "$play" Return
        sleep 0.5
    done
    snap "$name-played" 1
    if [ "$(shown)" -gt "$before" ]; then
        # A stuck wall puts up its sheet; Resign ends the deal there with the loss dialog.
        click "$play" 802 170
        snap "$name-resigned" 1.2
        xdotool key Return
        sleep 1
    fi
    [ "$(shown)" -gt "$before" ] && snap "$name-left-open" 0.2
    close_game "$play"
done
quit
grep -v 'XDG_RUNTIME_DIR' "$home/log.txt" | grep -v "audio device" | tail -20 || true
