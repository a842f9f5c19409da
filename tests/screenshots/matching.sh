#!/bin/bash
# The matching game in the real program under Xvfb with a fresh home, driven with xdotool as a
# player would: "Standard" opened from the game list, its deal, a pair found with Find Match and
# taken with Return, Undo, then a while of play on Find Match and Return; then a saved game opened
# from the list and played to its victory.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/matching.sh [build folder] [output folder]
set -euo pipefail
prefix=matching
source "$(dirname "$0")/program.sh"
cmake --build "$build" --target tilvora_dump -j"$(nproc)" >/dev/null

open_list first
# "Standard" found through the search field and opened with a double click on its row.
click "$list" 950 106
xdotool type --delay 40 "standard"
sleep 0.8
xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
play=$(window "Tilvora: Standard")
focus "$play"
snap deal 1.5
# Find Match shows a pair; Return takes it.
key_to "$play" ctrl+h
snap hint 0.8
key_to "$play" Return
snap pair 0.8
key_to "$play" ctrl+z
snap undo 0.8
# The Action menu follows the game: Undo off again, Find Match on, Accept off.
click "$play" 133 8
snap action-menu 0.8
xdotool key Escape
for _ in $(seq 1 20); do
    key_to "$play" ctrl+h
    sleep 0.2
    key_to "$play" Return
    sleep 0.3
done
snap played 1
# Menus by the mouse: Action > Multiple Undo… (cancelled), Preferences > Options… (cancelled),
# Show Discards and Tile Legend (each shown, then turned off again from the menu), and
# Game > Save into the file panel.
menu() { click "$play" "$1" 8; sleep 0.6; click "$play" "$2" "$3"; }
menu 133 180 51
snap multiple-undo 1.2
xdotool key Escape
sleep 0.5
menu 202 230 51
snap options 1.2
xdotool key Escape
sleep 0.5
menu 202 230 75
# Without a window manager the floating windows open over the menu bar: moved aside.
xdotool windowmove "$(window Discards)" 640 300
snap discards 1.2
menu 202 230 75
sleep 0.5
menu 202 230 187
legend=$(window "Tile Legend")
xdotool windowmove "$legend" 640 300
snap legend 1.2
menu 202 230 187
sleep 0.5
menu 82 110 163
snap save-panel 1.2
xdotool type --delay 30 "$home/played.vozk"
xdotool key Return
sleep 1
test -s "$home/played.vozk" || { echo "Save wrote no file" >&2; exit 1; }
click "$play" 1200 840
# The Statistics window of the game toolbar, closed with Done; then the Select sheet, cancelled.
click "$play" 700 50
snap statistics 1.2
xdotool mousemove 887 661 click 1
sleep 0.5
click "$play" 620 50
snap select 1
xdotool key Escape
sleep 0.5
snap select-closed 0.3
# Without a window manager nothing gives the window back the keyboard after the sheet: a click
# on the felt does, as a player's would. The toolbar button keeps none of it: Find Match and
# Return take a pair, and the Select sheet does not come back.
click "$play" 1200 840
key_to "$play" ctrl+h
sleep 0.3
key_to "$play" Return
snap after-toolbar 0.8
# On to the end of the deal: a new window is the victory dialog, or the stuck sheet when Find
# Match led into a dead end.
shown() { xdotool search --onlyvisible --name '.*' 2>/dev/null | wc -l; }
before=$(shown)
for _ in $(seq 1 60); do
    key_to "$play" ctrl+h
    sleep 0.15
    key_to "$play" Return
    sleep 0.25
    [ "$(shown)" -gt "$before" ] && break
done
snap end 1.5
if xdotool search --onlyvisible --name "Victory|Complete|Loss" >/dev/null 2>&1; then
    # OK on the end dialog goes back to the game list, which quits from its toolbar.
    xdotool key Return
    snap back-to-list 1
    quit
else
    if [ "$(shown)" -gt "$before" ]; then
        # The stuck sheet: its own Shuffle button, and play goes on.
        click "$play" 693 170
        snap shuffled 1
    fi
    if ! quit_from_menu; then
        snap quit-hung 0.2
        echo "the program did not quit" >&2
        exit 1
    fi
    wait "$pid" || true
    pid=""
fi

# A deal played to its victory: a saved game of winnable deal 7 one pair from its end (written by
# tilvora_dump along the generator's own way through it) opened with Game > Open… in the list,
# the last pair found and taken, the victory dialog, and OK back to the list with the win.
"$build/tools-bin/tilvora_dump" --game Standard --deal 7 --winnable --save "$home/near.vozk"
open_list
click "$list" 82 8
sleep 0.8
click "$list" 110 141
snap open-panel 1.5
xdotool type --delay 30 "$home/near.vozk"
xdotool key Return
play=$(window "Tilvora: Standard")
snap opened 1.5
key_to "$play" ctrl+h
sleep 0.4
key_to "$play" Return
snap victory 2
xdotool key Return
snap won-list 1.5
quit
grep -v 'XDG_RUNTIME_DIR' "$home/log.txt" | tail -20 || true
