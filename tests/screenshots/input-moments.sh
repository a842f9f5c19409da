#!/bin/bash
# Input at awkward moments in the real program under Xvfb, driven with xdotool as a player would:
# Gaps and Crazy Quilt with a command pressed while a tile is held (the saved games then verify
# with tilvora_solitaire check) and with the window resized while one is held, Gaps paused and
# Action > Accept, FreeCell's Hint by Ctrl+H, and Four Square's brief path: a third click and a
# Close within it, and a hint's path on screen.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/input-moments.sh [build folder] [output folder]
set -euo pipefail
prefix=moments
source "$(dirname "$0")/program.sh"
tool="$build/tools-bin/tilvora_solitaire"

key() { key_to "$play" "$@"; }
# Gaps cells in an 800 x 640 play window.
cell() { echo $((183 + 36 * $1)) $((160 + 72 * $2)); }
# Press at (x, y), move a little, then the keys given while the button is still down.
hold_and_press() {
    local x=$1 y=$2
    shift 2
    xdotool mousemove --window "$play" "$x" "$y" mousedown 1
    sleep 0.2
    xdotool mousemove --window "$play" $((x + 8)) $((y + 6))
    sleep 0.2
    key "$@"
    sleep 0.4
}
release() { xdotool mouseup 1; sleep 0.6; }
save_and_check() {
    key ctrl+s
    snap "$1-save-panel" 1.2
    focus "$(window "Save As")"
    xdotool type --delay 30 "$home/$1.vozk"
    snap "$1-save-typed" 0.3
    xdotool key Return
    sleep 1
    test -s "$home/$1.vozk" || { echo "Save wrote no $1.vozk" >&2; exit 1; }
    "$tool" check "$home/$1.vozk" >"$out/$prefix-$1-check.txt"
    echo "$1.vozk verifies"
    click "$play" 700 600
    sleep 0.3
}
close_game() {
    key ctrl+w
    sleep 1.2
    list=$(window "Tilvora \[Ann\]")
}

open_list first

# Gaps: the red dragon of column 2, row 3 clicked into the gap; held, Ctrl+Z, released on it.
open_game "RudUdize Gaps" 800 640
select_deal 1423633631
click "$play" $(cell 2 3)
snap gaps-clicked 0.8
read -r x y <<<"$(cell 0 1)"
hold_and_press "$x" "$y" ctrl+z
snap gaps-held-undo
release
snap gaps-released
key ctrl+h
sleep 0.4
key ctrl+h
snap gaps-two-more 0.8
save_and_check gaps
# Paused, then Action > Accept: no redeal is spent and the pause message stays.
key ctrl+p
snap gaps-paused 0.6
click "$play" 133 8
snap gaps-action-menu 0.6
click "$play" 159 143
snap gaps-paused-accept 0.8
key Escape
snap gaps-resumed 0.6
close_game

# Crazy Quilt deal 1: the stock dealt, the quilt's 6c dragged onto the waste; the waste's 6c held
# while Return deals the next tile, then released.
open_game "Crazy Quilt" 800 640
select_deal 1
click "$play" 224 222
sleep 0.6
xdotool mousemove --window "$play" 440 297 mousedown 1
sleep 0.2
xdotool mousemove --window "$play" 355 262
sleep 0.2
xdotool mousemove --window "$play" 272 230
sleep 0.2
release
snap quilt-on-waste
hold_and_press 272 230 Return
snap quilt-held-return
release
snap quilt-released
key ctrl+h
snap quilt-one-more 0.8
save_and_check quilt
close_game

# A tile held while the window is made larger, then released where it was let go: Crazy Quilt's
# waste tile goes back and the stock deals nothing; a Gaps tile goes back to its cell.
hold_and_resize() {
    xdotool mousemove --window "$play" "$1" "$2" mousedown 1
    sleep 0.2
    xdotool mousemove --window "$play" $(($1 + 8)) $(($2 + 6))
    sleep 0.2
    xdotool windowsize "$play" 1000 760
    sleep 0.8
    snap "$3-held-resized"
    release
    snap "$3-held-released"
    xdotool windowsize "$play" 800 640
    sleep 0.8
}
open_game "Crazy Quilt" 800 640
select_deal 1
click "$play" 224 222
snap quilt-before-resize 0.8
hold_and_resize 272 230 quilt
close_game
open_game "RudUdize Gaps" 800 640
select_deal 1423633631
click "$play" $(cell 2 3)
snap gaps-before-resize 0.8
read -r x y <<<"$(cell 0 1)"
hold_and_resize "$x" "$y" gaps
close_game

# FreeCell deal 5: Ctrl+H plays the hint and the automatic moves after it.
open_game "RudUdize FreeCell" 800 640
select_deal 5
key ctrl+h
snap freecell-ctrl-h 1.2
close_game

# Four Square deal 5: a hint's path on screen; a pair clicked and a third tile within the path's
# moment; a pair clicked and the window closed within it.
open_game "Four Square" 800 640
select_deal 5
key ctrl+h
snap rivers-hint-path 0.8
click "$play" 700 580
sleep 0.4
xdotool mousemove --window "$play" 240 200 click 1 mousemove --window "$play" 374 200 click 1 \
    mousemove --window "$play" 284 200 click 1
snap rivers-third-click 0.8
click "$play" 700 580
sleep 0.3
snap rivers-before-close 0.3
# The two 1c of the top row, then Close at once.
xdotool mousemove --window "$play" 284 200 click 1 mousemove --window "$play" 554 200 click 1 key --window "$play" ctrl+w
sleep 1.5
list=$(window "Tilvora \[Ann\]")
snap rivers-closed 0.5
kill -0 "$pid" || { echo "the program ended" >&2; exit 1; }
quit
if grep -q "AddressSanitizer\|runtime error" "$home/log.txt"; then
    echo "sanitizer report in the log" >&2
    exit 1
fi
