#!/bin/bash
# Four Square in the real program under Xvfb: a pair clicked as the deal's first move and the game
# closed within the moment its path shows, then a pair clicked and Ctrl+Q at once. Each time the
# autosave keeps the pair: the game opened again shows it gone.
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/rivers-pending.sh [build folder] [output folder]
set -euo pipefail
prefix=rivers-pending
source "$(dirname "$0")/program.sh"
fail() { echo "$*" >&2; exit 1; }
autosave() { find "$XDG_DATA_HOME" -name foursquare.vozk | head -1; }

open_list first
open_game "Four Square" 800 640
select_deal 5
snap deal 0.8
# The two 1c of the top row, then Close at once.
xdotool mousemove --window "$play" 284 200 click 1 mousemove --window "$play" 554 200 click 1 key --window "$play" ctrl+w
list=$(window "Tilvora \[Ann\]")
file=$(autosave)
[ -n "$file" ] || fail "Close wrote no autosave"
echo "after Close: $(stat -c %s "$file") bytes"
sleep 0.5
open_game "Four Square" 800 640
snap reopened-after-close 1
# Another pair, then Ctrl+Q at once.
# The program may be gone before the key's release reaches its window: xdotool then fails.
xdotool mousemove --window "$play" 240 200 click 1 mousemove --window "$play" 374 200 click 1 key --window "$play" ctrl+q \
    2>/dev/null || true
wait "$pid" || true
pid=""
echo "after Ctrl+Q: $(stat -c %s "$(autosave)") bytes"
open_list
open_game "Four Square" 800 640
snap reopened-after-quit 1
quit_from_menu || fail "Quit did not end the program"
if grep -q "AddressSanitizer\|runtime error" "$home/log.txt"; then
    fail "sanitizer report in the log"
fi
