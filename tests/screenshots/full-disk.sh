#!/bin/bash
# A full data disk in the real program under Xvfb: the player's folder on a small tmpfs filled to
# the last byte, then a nearly won RudUdize Gaps game finished twice: the first win's result says
# once that it could not be written, the second says nothing more, and no empty results log is
# left in the folder (its listing is written beside the PNGs).
# Needs root (for the tmpfs), xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/full-disk.sh [build folder] [output folder]
set -euo pipefail
[ "$(id -u)" = 0 ] || { echo "full-disk.sh: needs root to mount a tmpfs" >&2; exit 1; }
prefix=full-disk
source "$(dirname "$0")/program.sh"
fixture="$here/tests/fixtures/solitaire/nearlywon/gaps.vozk"
folder=""
unmount() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    pid=""
    [ -n "$folder" ] && umount "$folder" 2>/dev/null || true
    cleanup
}
trap unmount EXIT

cell() { echo $((183 + 36 * $1)) $((160 + 72 * $2)); }
# The nearly won game opened through Open… and finished with its last drag after a pause of the
# seconds given; $1 names the shot taken once the win has answered.
win() {
    key_to "$play" ctrl+o
    sleep 1
    xdotool type --delay 20 "$fixture"
    xdotool key Return
    sleep "${2:-1.5}"
    drag $(cell 14 1) $(cell 13 0)
    snap "$1" 2
}

open_list first
quit
# The player's folder, made on its first write, made here to stand on the tmpfs.
folder="$XDG_DATA_HOME/Tilvora/Ann"
mkdir -p "$folder"
mount -t tmpfs -o size=64k tmpfs "$folder"
dd if=/dev/zero of="$folder/filler" bs=4k 2>/dev/null || true
df -h "$folder" | tail -1

open_list
open_game "RudUdize Gaps" 800 640
win first-win
# The message, then the Victory window.
xdotool key Return
window "Victory" >/dev/null
snap first-victory 1
xdotool key Return
sleep 1
win second-win 4
window "Victory" >/dev/null
xdotool key Return
sleep 1
ls -la "$folder" | tee "$out/$prefix-folder.txt"
list=$(window "Tilvora \[Ann\]")
quit
