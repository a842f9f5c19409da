#!/bin/bash
# The small faults of the field, in the real program under Xvfb with a fresh home, driven with
# xdotool as a player would: Car Park's empty foundations with the 1 or the 9 of their suit;
# Lighthouse, whose seven levels read as bands; Four Rivers, whose AutoMove bar item is off; and
# the Layout Editor refusing a key=value text that promises 144 tiles and holds 88, opening a layout
# with two tiles on one spot to be mended and refusing to save it so.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/field-faults.sh [build folder] [output folder]
set -euo pipefail
prefix=field
screen=1600x1000x24
source "$(dirname "$0")/program.sh"

close_game() {
    key_to "$play" ctrl+w
    sleep 1
}

open_list first
# The file choosers start in the data folder.
data="$XDG_DATA_HOME/Tilvora"
mkdir -p "$data"

open_game "Car Park" 1280 860
snap carpark 0.8
close_game
open_game "Lighthouse" 1280 860
snap lighthouse 0.8
close_game
open_game "Four Rivers" 1280 860
snap fourrivers 0.8
close_game

# A text that says NumTiles=144 and sets 88 tiles, and a layout file with two tiles on one spot
# (as such imports once made): four in a row and a fifth on the first.
{
    echo "NumTiles=144"
    for i in $(seq 0 87); do printf '%02X=%04X%02X00\r\n' "$i" $((i % 20 * 2)) $((i / 20 * 2)); done
} >"$data/short.txt"
python3 - "$data/piled.layout" <<'PY'
import struct, sys
spots = [(0, 0, 0), (1, 0, 0), (2, 0, 0), (3, 0, 0), (0, 0, 0)]
out = b"Piled".ljust(64, b"\0") + struct.pack("<HHHH", 256, 0, len(spots), 0)
for spot in spots:
    out += struct.pack("<3d", *spot) + struct.pack("<8i", -1, *[0] * 7) * 2 + struct.pack("<ii", 0, 0)
open(sys.argv[1], "wb").write(out)
PY

click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "layout editor"
sleep 0.8
xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
play=$(window "VOZK Layout Editor")
xdotool windowmove "$play" 0 0
xdotool windowsize "$play" 1100 800
focus "$play"
sleep 1.2
key_to "$play" ctrl+i
sleep 1.2
xdotool key ctrl+a
xdotool type --delay 80 "short.txt"
xdotool key Return
snap import-refused 1.2
xdotool key Return
sleep 0.8
key_to "$play" ctrl+o
sleep 1.2
xdotool key ctrl+a
xdotool type --delay 80 "piled.layout"
xdotool key Return
snap opened-piled 1.2
xdotool key Return
sleep 0.8
snap piled 0.5
key_to "$play" ctrl+s
snap save-refused 1.2
xdotool key Return
sleep 0.8
close_game
quit
