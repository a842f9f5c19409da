#!/bin/bash
# The game clock in the status bar of the real program under Xvfb: "Standard" opened from the
# list, the clock shot while it runs, after a pair taken, paused with Ctrl+P (twice, a moment
# apart: it must stand still), running again after a second Ctrl+P and past its first minute.
# Each moment is saved whole and as the status bar alone (<prefix>-<moment>-bar.png).
# Needs xdotool and ImageMagick's import and convert (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/clock.sh [build folder] [output folder]
set -euo pipefail
prefix=clock
source "$(dirname "$0")/program.sh"

# The play window at 0, 0 and 800 x 640: its status bar is the bottom 24 rows.
bar() {
    snap "$1" "${2:-0.6}"
    convert "$out/$prefix-$1.png" -crop 800x24+0+616 +repage "$out/$prefix-$1-bar.png"
}

open_list first
open_game "Standard" 800 640
bar running-1 0.3
bar running-2 1.5
xdotool key --window "$play" ctrl+h
sleep 0.5
xdotool key --window "$play" Return
bar after-pair 1
xdotool key --window "$play" ctrl+p
bar paused-1 0.5
bar paused-2 1.5
xdotool key --window "$play" ctrl+p
bar resumed 1.5
bar past-a-minute 56
quit_from_menu
