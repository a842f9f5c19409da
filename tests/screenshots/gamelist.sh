#!/bin/bash
# The game list in the real program under Xvfb with a fresh home, driven with xdotool as a
# player would: the groups opened, a header click sorting, a column moved (and kept after a
# restart), "sea" typed into the search field, the Standard row's drawn layout, a solitaire and
# a puzzle game's own pictures, a favourite added from the Game menu and large icons.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/gamelist.sh [build folder] [output folder]
set -euo pipefail
prefix=gamelist
source "$(dirname "$0")/program.sh"

open_list first
snap start 1
# The open group closes on a click of its row; "Solitaire" opens.
click "$list" 90 152
sleep 0.5
click "$list" 90 232
snap groups
# A header click sorts by name (within every group).
click "$list" 170 133
snap sorted
# "Category" dragged in front of "Games".
xdotool mousemove --window "$list" 750 133 mousedown 1
sleep 0.2
xdotool mousemove --window "$list" 500 133
sleep 0.2
xdotool mousemove --window "$list" 290 133
sleep 0.2
xdotool mouseup 1
snap column-moved
# The search field narrows every group.
click "$list" 950 106
xdotool type --delay 60 "sea"
snap sea 1
# "All Games" opened again (closing "Solitaire"), then the Standard layout found: its row shows
# the drawn layout over the felt.
xdotool key ctrl+a BackSpace
sleep 0.8
click "$list" 90 152
sleep 0.5
click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "standard"
sleep 0.8
click "$list" 120 172
snap standard 1
# A solitaire and a puzzle game show the pictures the build made of their deal 1 (every game
# has one now; the fallback is left for a game that does not start when the build draws them).
click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "rududize freecell"
sleep 0.8
click "$list" 120 172
snap freecell 1
click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "four rivers"
sleep 0.8
click "$list" 120 172
snap fourrivers 1
# Include in Favorites from the Game menu; "Favorites" opened shows it.
click "$list" 82 8
snap game-menu 0.5
click "$list" 140 116
sleep 0.6
click "$list" 90 212 # "Favorites", the group rows being sorted by name too
snap favorite 1
# Large Icons from the Preferences menu: taller rows with the 32 px icons (kept after restart).
click "$list" 150 8
sleep 0.5
click "$list" 170 75
snap large-icons 1
quit

# The moved column is where it was after a restart.
open_list
snap column-kept 1
quit
echo "Screenshots in $out:"
ls -1 "$out"/gamelist-*.png
