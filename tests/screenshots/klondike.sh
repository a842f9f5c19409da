#!/bin/bash
# The seven Klondike games in the real program under Xvfb with a fresh home, driven with xdotool as
# a player would: each opened from the game list on deal 1; in RudUdize Klondike a click on the
# stock, Return, a run dragged, a near miss corrected, a plain click, a double click, a right click
# on the stock, hints and Undo; in Long Klondike a press that opens a stack; Strict Klondike hinted
# until no hint is left; Gold Rush dealt through both redeals; a won game's last move made with the
# mouse, which ends in the victory dialog.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/klondike.sh [build folder] [output folder]
set -euo pipefail
prefix=klondike
source "$(dirname "$0")/program.sh"
cmake --build "$build" --target tilvora_solitaire -j"$(nproc)" >/dev/null
# The won game with its last step left to play, on a clock that ran (a clock at 0 records nothing).
last="$home/klondike-last.vozk"
"$build/tools-bin/tilvora_solitaire" rewind "$here/tests/fixtures/solitaire/won/klondike.vozk" 1 "$last"

# The play field of the 16 x 10 board at this window size: board column c starts at x 211 and
# is 27 pixels wide; board row r starts at y 200 and is 36 pixels high.
px() { echo $((211 + $1 * 27 / 2 + 13)); } # half columns: px 9 is board column 4.5's centre
py() { echo $((200 + $1 * 36 / 2 + 18)); } # half rows
col() { px $((2 * ($1 + 4))); }            # centre of column k
row() { py $((2 * $1 + 1)); }              # centre of display row r
stock_x=$(px 1) stock_y=$(py 16)
waste_x=$(px 4) waste_y=$(py 16)

press() { xdotool mousemove "$1" "$2" click "${3:-1}"; sleep "${4:-0.6}"; }
drag() {
    xdotool mousemove "$1" "$2" mousedown 1
    sleep 0.2
    xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
    sleep 0.1
    xdotool mousemove "$3" "$4"
    sleep 0.2
    xdotool mouseup 1
    sleep 0.8
}
keys() { # key count delay
    key_times "$play" "$@"
}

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
    sleep 1.2
    # Deal 1 from the Select sheet of the game toolbar.
    click "$play" 620 50
    sleep 0.8
    xdotool key ctrl+a
    xdotool type --delay 40 "1"
    xdotool key Return
    sleep 1.2
    # The toolbar button keeps the keyboard; a click on the felt gives it back to the play field.
    click "$play" 740 560
}
close_game() {
    focus "$play"
    xdotool key ctrl+w
    list=$(window "Tilvora \[Ann\]")
    xdotool windowmove "$list" 0 0
    xdotool windowsize "$list" 1200 820
    sleep 0.8
}

open_list first

# Long Klondike first, while the click move's column rotation still starts at 0: fifteen hints
# on deal 1 fill column 8 with a run that piles up at row 3; a press on the stacked tile opens it.
open_game "Long Klondike"
snap long-klondike-deal 0.5
# One hint a second, each with its moves done; Ctrl held for the hint skips the automatic moves.
keys ctrl+h 15 1
snap long-klondike-stacked 1
# Each level lies 3 pixels left of and above the one below it. The 8a on the 9b opens the row;
# the 6a, still on a stack one row further down, opens the column further.
press $(($(col 8) - 3)) $(($(row 3) - 3))
snap long-klondike-opened 0.5
press $(($(col 8) - 6)) $(($(row 4) - 6))
snap long-klondike-opened-further 0.5
close_game

open_game "RudUdize Klondike"
snap deal 0.5
press "$stock_x" "$stock_y"
snap stock-click
keys Return 1
snap return 0.5
# The 9b of column 1 dragged onto the W3 of column 2: the 7c under it turns up.
drag "$(col 1)" "$(row 1)" "$(col 2)" "$(row 2)"
snap drag 0.3
# The 6b dropped on column 2, whose 9b refuses it: the neighbouring column 1 takes it.
drag "$(col 0)" "$(row 0)" "$(col 2)" "$(row 3)"
snap near-miss 0.3
# A plain click on the 5a: its own column and its neighbours refuse, the click move finds the 6b.
press "$(col 4)" "$(row 1)"
snap click 0.3
# A double click on the 2c is two clicks: the first sends it onto the 3b, the second tries the
# 6c uncovered under it.
xdotool mousemove "$(col 5)" "$(row 2)" click --repeat 2 --delay 120 1
snap double-click 0.8
press "$stock_x" "$stock_y" 3
snap right-click-stock 0.3
keys ctrl+h 40 0.6
snap hints 1.5
keys ctrl+z 3 0.4
snap undo 0.8
close_game

open_game "Strict Klondike"
snap strict-deal 0.5
keys ctrl+h 200 0.4
snap strict-no-hint 1.5
close_game

open_game "Klondike Gold Rush"
snap goldrush-deal 0.5
# 18 deals of three, then the first redeal.
keys Return 19 0.3
snap goldrush-redeal1 6
keys Return 60 0.2
snap goldrush-redeal2 6
keys Return 60 0.2
snap goldrush-spent 1.5
keys ctrl+z 1 0.4
snap goldrush-undo 1
close_game

for name in "Klondike Deal Three" "Loose Klondike" "Free Klondike"; do
    open_game "$name"
    snap "$(echo "$name" | tr 'A-Z ' 'a-z-')-deal" 0.5
    press "$stock_x" "$stock_y"
    keys ctrl+h 8 0.8
    snap "$(echo "$name" | tr 'A-Z ' 'a-z-')-play" 1
    close_game
done

# The won game's last tile, the W1 on the waste, dragged onto its foundation: the victory dialog.
open_game "RudUdize Klondike"
key_to "$play" ctrl+o
sleep 1.2
xdotool type --delay 20 "$last"
xdotool key Return
sleep 1.5
snap last-move 0.3
drag "$waste_x" "$waste_y" "$(px 2)" "$(py 11)"
snap victory 1.5
xdotool key Return
sleep 1
snap after-victory 0.5
quit_all() {
    xdotool key ctrl+q
    for _ in $(seq 1 40); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.25
    done
    wait "$pid" || true
    pid=""
}
quit_all
grep -v 'XDG_RUNTIME_DIR' "$home/log.txt" | tail -20 || true
