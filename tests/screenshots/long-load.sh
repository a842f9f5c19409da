#!/bin/bash
# A saved game of 17 million Four Rivers shuffles handed over to the real program under Xvfb, as a
# second start hands it over, while the list window is up: during the load the list window is made
# smaller and larger again and must be drawn at each size (a frozen program leaves the new area
# black), and a click on a row of the list waits for the end of the load; then the game stands with
# its board drawn. The seconds from the hand-over until the program is idle are printed.
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/long-load.sh [build folder] [output folder] [millions]
set -euo pipefail
prefix=longload
millions=${3:-17}
source "$(dirname "$0")/program.sh"

mkdir -p "$home/files"
python3 "$here/bench/make-saved-games.py" "$home/files" --shuffles "Four Rivers" 7
open_list first
snap list-before 0.2
began=$(date +%s.%N)
"$program" "$home/files/shuffles-${millions}m.vozk" >>"$home/log.txt" 2>&1
sleep 1
xdotool windowsize "$list" 700 500
snap loading-small 0.5
xdotool windowsize "$list" 1200 820
snap loading-large 0.5
# A click on a row while the file loads: handled once it is done.
click "$list" 120 200
echo "handed over: $(settle "$pid" "$began") s"
play=$(window "Tilvora: Four Rivers \[")
snap opened 0.3
quit_from_menu || true
