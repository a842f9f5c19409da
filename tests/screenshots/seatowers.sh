#!/bin/bash
# The five Sea Towers games in the real program under Xvfb with a fresh home, driven with xdotool
# as a player would: each opened from the game list, right clicks on pile ends, a drag, plain
# clicks on a free cell and a pile, a double click, the Action menu without Accept, Hint until
# none is left, Undo; then its won fixture, one step short, opened with Open… and finished with a
# right click, which ends in the victory dialog.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/seatowers.sh [build folder] [output folder]
set -euo pipefail
prefix=seatowers
source "$(dirname "$0")/program.sh"
cmake --build "$build" --target tilvora_solitaire -j"$(nproc)" >/dev/null
tool="$build/tools-bin/tilvora_solitaire"

# Board units to play-window pixels (the centre of a tile at column, row) for the 800 x 640
# window: 18 columns of 27 pixels from x 170, rows of 36 pixels from y 150 (Sea Cell's board is
# one row shorter and sits lower).
top=150
at() { awk -v c="$1" -v r="$2" -v t="$top" 'BEGIN { printf "%d %d", 170 + 27.06 * c + 13, t + 36.1 * r + 18 }'; }
pile() { at $(($1 + 2)) $(($2 + 2)); }
cell() { at 0 "$(awk -v e="$1" 'BEGIN { print 2.5 + 1.5 * e }')"; }
rclick() { xdotool mousemove --window "$play" $1 $2 click 3; sleep 0.4; }
lclick() { xdotool mousemove --window "$play" $1 $2 click 1; sleep 0.4; }
drag() {
    xdotool mousemove --window "$play" $1 $2 mousedown 1
    sleep 0.2
    xdotool mousemove --window "$play" $(($1 + 10)) $(($2 + 10))
    sleep 0.2
    xdotool mousemove --window "$play" $3 $4
    sleep 0.2
    xdotool mouseup 1
    sleep 0.6
}

open_list first
for game in "Sea Towers:seatowers" "Sea Breeze:seabreeze" "Sea Winds:seawinds" "Sea Level:sealevel" "Sea Cell:seacell"; do
    name=${game%%:*}
    key=${game##*:}
    top=150
    [ "$key" = seacell ] && top=168
    # Found through the search field and opened with a double click on its row.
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
    # Right clicks on the last tile of every pile: the click move finds a place or slides back.
    for p in $(seq 0 15); do
        rclick $(pile "$p" 7)
        rclick $(pile "$p" 8)
    done
    snap "$key-right-clicks" 0.5
    # A drag from the first pile's end across to the last pile, a plain click on a free cell and
    # on a pile tile, and a double click (two clicks) on another.
    drag $(pile 0 6) $(pile 15 8)
    lclick $(cell 0)
    lclick $(pile 5 6)
    lclick $(pile 9 6)
    lclick $(pile 9 6)
    snap "$key-clicks" 0.5
    # The Action menu has no Accept in this family.
    click "$play" 133 8
    snap "$key-action-menu" 0.8
    xdotool key Escape
    # Hint until it has nothing left: the status bar then says so.
    for _ in $(seq 1 150); do
        key_to "$play" ctrl+h
        sleep 0.12
    done
    snap "$key-hints" 0.8
    key_to "$play" ctrl+z
    sleep 0.3
    key_to "$play" ctrl+z
    snap "$key-undo" 0.8
    # The won fixture one step short, saved with a running clock, opened through the panel; the
    # right click on the tile of its last step puts it on its foundation.
    read -r _ _ _ kind a b c _ < <("$tool" rewind "$here/tests/fixtures/solitaire/won/$key.vozk" 1 "$home/$key-near.vozk")
    key_to "$play" ctrl+o
    sleep 1.5
    xdotool type --delay 20 "$home/$key-near.vozk"
    xdotool key Return
    snap "$key-near-won" 1.5
    if [ "$kind" = 3 ]; then rclick $(cell "$a"); else rclick $(pile "$b" "$c"); fi
    snap "$key-victory" 2
    # OK leaves the dialog and the play window: back to the list.
    victory_ok
    xdotool search --onlyvisible --name "Tilvora: $name" >/dev/null 2>&1 && echo "$name still open" >&2
    list=$(window "Tilvora \[Ann\]")
done
snap back-to-list 0.5
quit
