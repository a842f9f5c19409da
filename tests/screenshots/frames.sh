#!/bin/bash
# Frames a player sees and a pointer at rest, in the real program under Xvfb with a fresh home:
# a column tile of FreeCell captured mid-drag (its picture clear at the slanted corners), the
# victory rain of Gaps (suit tiles only, no winds), the CPU of a game with the pointer parked in
# the left edge band and in the middle (10 s each, from /proc), and the search field at 10,000
# custom layouts: a keystroke and Return playing the selected match.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/frames.sh [build folder] [output folder]
set -euo pipefail
prefix=frames
source "$(dirname "$0")/program.sh"
fixtures="$here/tests/fixtures/solitaire/nearlywon"

# Ticks of CPU (user and system) the program used over 10 s.
cpu_ticks() {
    local a b
    a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 10
    b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    echo $((b - a))
}

open_list first
# Gaps one drag from its end: the rain flies suit tiles only.
open_game "RudUdize Gaps" 800 640
key_to "$play" ctrl+o
sleep 1
xdotool type --delay 20 "$fixtures/gaps.vozk"
xdotool key Return
sleep 1.5
xdotool mousemove --window "$play" $((183 + 36 * 14)) $((160 + 72)) mousedown 1
sleep 0.2
xdotool mousemove --window "$play" $((183 + 36 * 13)) 160
sleep 0.2
xdotool mouseup 1
snap gaps-victory-rain 3
xdotool key Return
sleep 1
list=$(window "Tilvora \[Ann\]")
open_game "RudUdize FreeCell" 1000 700
select_deal 1 980 300
snap freecell-deal 0.8
# The foot tile of column 0 held half-way to the right: the shot is taken with the button down.
xdotool mousemove --window "$play" 349 588 mousedown 1
sleep 0.2
xdotool mousemove --window "$play" 450 450
sleep 0.2
xdotool mousemove --window "$play" 560 220
snap freecell-mid-drag 0.6
eval "$(xdotool getmouselocation --shell)"
import -window root -crop 120x150+$((X - 60))+$((Y - 75)) "$out/$prefix-freecell-drag-closeup.png"
xdotool mousemove --window "$play" 349 588
sleep 0.2
xdotool mouseup 1
sleep 0.5

# Idle with the pointer in the middle of the field, then parked in its left edge band.
xdotool mousemove --window "$play" 500 400
sleep 1
middle=$(cpu_ticks)
xdotool mousemove --window "$play" 8 400
sleep 1
band=$(cpu_ticks)
echo "idle CPU ticks over 10 s: pointer in the middle $middle, in the left band $band" | tee "$out/$prefix-idle.txt"

close_game
quit

# 10,000 custom layouts in the data folder.
mkdir -p "$XDG_DATA_HOME/Tilvora"
for i in $(seq 1 10000); do
    ln "$build/share/tilvora/layouts/harbour.layout" "$XDG_DATA_HOME/Tilvora/many$i.layout" 2>/dev/null \
        || cp "$build/share/tilvora/layouts/harbour.layout" "$XDG_DATA_HOME/Tilvora/many$i.layout"
done
began=$(date +%s.%N)
open_list
echo "the list of 10,000 layouts up after $(echo "$(date +%s.%N) - $began" | bc) s (Help Center answered)" | tee -a "$out/$prefix-idle.txt"
click "$list" 950 106
xdotool type --delay 120 "crab"
snap search-crab 0.3
xdotool key Return
play=$(window "Tilvora: Crab \[")
snap search-return-played 1.5
