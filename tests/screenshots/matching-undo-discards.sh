#!/bin/bash
# Multiple Undo, the discards window and the options sheet of the matching game in the real
# program under Xvfb, driven with xdotool as a player would: four pairs taken on "Standard",
# Multiple Undo opened (all four shown, the newest chosen) and accepted with Return (one pair
# back); the discards window open while the toolbar's Undo and Restart run with the pointer off
# the board; the options sheet with its labels; deal 2147483647 chosen from the Select sheet.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/matching-undo-discards.sh [build folder] [output folder]
set -euo pipefail
prefix=matching-undo-discards
source "$(dirname "$0")/program.sh"

open_list first
open_game Standard
snap deal 1
take() {
    for _ in $(seq 1 "$1"); do
        key_to "$play" ctrl+h
        sleep 0.2
        key_to "$play" Return
        sleep 0.3
    done
}
menu() { click "$play" "$1" 8; sleep 0.6; click "$play" "$2" "$3"; }
take 4
snap four-pairs 0.8
# Action > Multiple Undo…: every pair in the strip, the newest one chosen; Return undoes it alone.
menu 133 180 51
snap multiple-undo 1.2
xdotool key Return
snap multiple-undo-return 1
# Show Discards, moved aside; a pair taken; then the toolbar's Undo with the pointer resting on
# the toolbar: the window shows the pair back at once.
menu 202 230 75
xdotool windowmove "$(window Discards)" 700 420
sleep 0.5
click "$play" 100 840
take 1
snap discards-after-pair 1
click "$play" "27" 50
xdotool mousemove --window "$play" "27" 50
snap discards-after-toolbar-undo 1.2
take 1
click "$play" "562" 50
xdotool mousemove --window "$play" "562" 50
snap discards-after-toolbar-restart 1.2
menu 202 230 75
sleep 0.5
# The options sheet: each box says what it does.
menu 202 230 51
snap options 1.2
xdotool key Escape
sleep 0.5
# Deal 2147483647 from the Select sheet: every tile dealt, and not called winnable ("*").
click "$play" 100 840
click "$play" 620 50
sleep 1
xdotool key ctrl+a
xdotool type --delay 40 "2147483647"
xdotool key Return
snap deal-2147483647 2
quit_from_menu || true
kill "$pid" 2>/dev/null || true
pid=""
