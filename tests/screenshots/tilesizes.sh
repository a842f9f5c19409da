#!/bin/bash
# Klondike, Spider, a Pyramid game and the Standard layout in the real program under Xvfb with a
# fresh home, each at the largest and the smallest tile size chosen from the Preferences menu's
# Tile Size submenu as a player would: the pictures to read every rank index and count every
# level by (the Standard board also with a few pairs taken, so that lower levels show).
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/tilesizes.sh [build folder] [output folder]
set -euo pipefail
prefix=tilesizes
source "$(dirname "$0")/program.sh"

huge=1
tiny=5
keys() { # key count
    key_times "$play" "$1" "$2" 0.3
}
open_list first
for game in "RudUdize Klondike:klondike:143" "RudUdize Spider:spider:143" \
    "Pyramid of Wild Dragons:pyramid:143" "Standard:standard:165"; do
    IFS=: read -r name key row <<<"$game"
    open_game "$name"
    if [ "$key" != standard ]; then
        # Return plays what the hint shows: columns fill and fan out.
        keys Return 25
    fi
    tile_size "$row" "$huge"
    snap "$key-huge" 1
    tile_size "$row" "$tiny"
    snap "$key-tiny" 1
    if [ "$key" = standard ]; then
        # Find Match and take the pair it shows, a few times: lower levels come into view.
        for _ in $(seq 1 12); do
            key_to "$play" ctrl+h
            sleep 0.2
            key_to "$play" Return
            sleep 0.3
        done
        snap "$key-tiny-played" 1
        tile_size "$row" "$huge"
        snap "$key-huge-played" 1
    fi
    close_game
done
quit
echo "Screenshots in $out:"
ls -1 "$out"/$prefix-*.png
