#!/bin/bash
# The four Pyramid games in the real program under Xvfb with a fresh home, driven with xdotool as
# a player would: each opened from the game list; on deal 1 of Pyramid of Wild Dragons a drag
# onto the centre, a drop one place off corrected, a right click, a plain click and a double
# click placing tiles, presses and right clicks on pyramid and stock tiles refused, Hint until
# none, Undo, the Action and Preferences menus; the other three played on Hint (to the victory
# dialog where the hints win); then a won game left one tile short, opened from its file and
# finished with a click.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/pyramid.sh [build folder] [output folder]
set -euo pipefail
prefix=pyramid
source "$(dirname "$0")/program.sh"

# The play window is zoomed to the 1280 x 900 screen: the field shows a column every 54.67 and a
# row every 72 pixels, column 3 of row 0 at (434, 168). The centre of hand place k, and of the
# bottom place (column, row) of the pyramid; the stock's top.
hand_x() { if [ $(($1 % 2)) = 0 ]; then echo 461; else echo 379; fi; }
hand_y() { echo $((204 + 72 * $1)); }
place_x() { echo $((570 + 164 * $1 / 3)); }
place_y() { echo $((204 + 72 * $1)); }
stock_x=292
stock_y=486
drag() {
    xdotool mousemove --window "$play" "$1" "$2" mousedown 1
    sleep 0.15
    xdotool mousemove --window "$play" $((($1 + $3) / 2)) $((($2 + $4) / 2))
    sleep 0.15
    xdotool mousemove --window "$play" "$3" "$4"
    sleep 0.15
    xdotool mouseup 1
    sleep 0.6
}
right_click() { xdotool mousemove --window "$play" "$1" "$2" click 3; sleep 0.6; }
# Opens the game from the list through the search field.
open_game() {
    click "$list" 950 106
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
    sleep 0.8
    xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
    play=$(window "Tilvora: $1")
    focus "$play"
    sleep 1
}
# Deal 1 through the Select sheet of the toolbar.
select_deal_one() {
    click "$play" 620 50
    sleep 0.8
    xdotool key ctrl+a
    xdotool type --delay 40 "1"
    xdotool key Return
    sleep 1
    click "$play" 780 600
}
hints() {
    for _ in $(seq 1 "$1"); do
        key_to "$play" ctrl+h
        sleep 0.12
    done
    sleep 0.5
}
# Back to the list: OK on the victory dialog when the hints won the deal; otherwise Close, and
# Yes to the resign question when moves were made. The toolbar's Close, since a key is lost
# when the window has no keyboard focus (as after the help window).
close_game() {
    # The dialog's OK clicked: the hints gave the play window the keyboard.
    if xdotool search --onlyvisible --name "Victory" >/dev/null 2>&1; then
        victory_ok
        list=$(window "Tilvora \[Ann\]")
        return
    fi
    click "$play" 1250 50
    sleep 0.8
    if xdotool search --onlyvisible --name "Tilvora: $1" >/dev/null 2>&1; then
        xdotool key Return
        sleep 0.8
    fi
    list=$(window "Tilvora \[Ann\]")
}

open_list first
# The four rows found by the search field, the first one's preview beside them.
click "$list" 950 106
xdotool type --delay 40 "pyramid"
sleep 0.8
click "$list" 120 172
snap list 1
open_game "Pyramid of Wild Dragons"
select_deal_one
snap wild-deal1 0.5
# Deal 1's hand: 1c D2 2c 9c 9a 7c 5a 2b 8b. The 1c dragged onto the centre.
drag "$(hand_x 0)" "$(hand_y 0)" "$(place_x 4)" "$(place_y 4)"
snap wild-centre
# A press on the pyramid tile and on the stock, and a right click on the pyramid tile: refused.
click "$play" "$(place_x 4)" "$(place_y 4)"
click "$play" "$stock_x" "$stock_y"
right_click "$(place_x 4)" "$(place_y 4)"
# The 2b dropped on (4, 2), two rows above the centre, lands on (4, 3) beside the 1c.
drag "$(hand_x 7)" "$(hand_y 7)" "$(place_x 4)" "$(place_y 2)"
snap wild-corrected
# A right click places the D2, a plain click the refill of place 0 where it fits.
right_click "$(hand_x 1)" "$(hand_y 1)"
click "$play" "$(hand_x 0)" "$(hand_y 0)"
sleep 0.6
snap wild-clicks
# A double click is two clicks: the tile of place 4 goes where it fits, then its refill.
xdotool mousemove --window "$play" "$(hand_x 4)" "$(hand_y 4)" click --repeat 2 --delay 120 1
snap wild-double-click 1
hints 160
snap wild-no-hint 1
key_to "$play" ctrl+z
sleep 0.4
key_to "$play" ctrl+z
sleep 0.4
key_to "$play" ctrl+z
snap wild-undo 1
click "$play" 133 8
snap wild-action-menu 0.8
xdotool key Escape
click "$play" 202 8
snap wild-preferences-menu 0.8
xdotool key Escape
# Rules on the toolbar opens the game's page in the help window.
click "$play" 831 50
help=$(window "Tilvora Help")
snap wild-rules 1.5
xdotool windowclose "$help" 2>/dev/null || xdotool key --window "$help" Escape || true
sleep 0.5
focus "$play"
close_game "Pyramid of Wild Dragons"

for game in "Pyramid Complete" "Continuous Pyramid" "Easy Pyramid"; do
    name=$(echo "$game" | tr 'A-Z ' 'a-z-')
    open_game "$game"
    select_deal_one
    snap "$name-deal1" 0.5
    hints 160
    snap "$name-hints" 1
    close_game "$game"
done
quit

# A won Easy Pyramid one step short, opened from its file: the 1c of hand place 0 placed with a
# click ends the deal in the victory dialog.
start "$here/tests/fixtures/solitaire/lastmove/easypyramid.vozk"
center=$(window "Help Center")
sleep 0.3
click "$center" 540 320
play=$(window "Tilvora: Easy Pyramid")
focus "$play"
snap last-move 1.5
click "$play" "$(hand_x 0)" "$(hand_y 0)"
window "Victory" >/dev/null
snap victory 1
victory_ok
list=$(window "Tilvora \[Ann\]")
quit
echo "Screenshots in $out:"
ls -1 "$out"/pyramid-*.png
