#!/bin/bash
# Boards of every family opened from the game list in the real program under Xvfb, on a
# 1600 x 1000 and a 1280 x 800 screen, with the automatic tile size: each board to be seen whole
# with no scroll bar. On each screen FreeCell's window is then made smaller and larger again, and
# a freshly opened Pyramid goes from Huge to Tiny tiles (no strip uncovered where the bars were).
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/boardfit.sh [build folder] [output folder]
set -euo pipefail
if [ -z "${BOARDFIT_SCREEN:-}" ]; then
    for size in 1600x1000 1280x800; do
        BOARDFIT_SCREEN=$size "$0" "$@"
    done
    exit 0
fi
prefix=boardfit-$BOARDFIT_SCREEN
screen=${BOARDFIT_SCREEN}x24
source "$(dirname "$0")/program.sh"

name_of() { echo "$1" | tr -d ' ' | tr '[:upper:]' '[:lower:]'; }

open_list first
for game in "RudUdize FreeCell" "Long FreeCell" "Sea Towers" "Crazy Quilt" "RudUdize Klondike" \
    "RudUdize Spider" "RudUdize Gaps" "Pyramid of Wild Dragons" "Great Wall" "Waterfall" "Pelmanism" \
    "Four Rivers" "RudUdize Stones" "Standard" "Hourglass" "Windmill"; do
    open_game "$game"
    snap "$(name_of "$game")" 1
    close_game
done

width=${BOARDFIT_SCREEN%x*}
height=${BOARDFIT_SCREEN#*x}
open_game "RudUdize FreeCell"
xdotool windowsize "$play" 1000 700
snap freecell-small 1.5
xdotool windowsize "$play" "$width" "$height"
snap freecell-large-again 1.5
close_game

open_game "Pyramid of Wild Dragons"
tile_size 143 1
snap pyramid-huge 1
tile_size 143 5
snap pyramid-tiny 1
close_game
quit
echo "Screenshots in $out:"
ls -1 "$out"/$prefix-*.png
