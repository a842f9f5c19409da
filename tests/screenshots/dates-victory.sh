#!/bin/bash
# Dates of wins in the real program under Xvfb: a nearly won RudUdize Gaps game finished in UTC
# (the Victory window's table), then the program started again in Pacific/Auckland under a
# German locale and the same game won again a little slower: the list's Last column, Statistics
# and the Victory window's table show the first win at the same moment on Auckland's clock, in
# German order, the second win beside it.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/dates-victory.sh [build folder] [output folder]
set -euo pipefail
prefix=dates-victory
source "$(dirname "$0")/program.sh"
fixture="$here/tests/fixtures/solitaire/nearlywon/gaps.vozk"

# The centre of cell (column, row) of RudUdize Gaps in an 800 x 640 play window.
cell() { echo $((183 + 36 * $1)) $((160 + 72 * $2)); }
# The nearly won game opened through Open… and finished with its last drag, after a pause of
# the seconds given (a win of the same time would count as the same result again).
win() {
    key_to "$play" ctrl+o
    sleep 1
    xdotool type --delay 20 "$fixture"
    xdotool key Return
    sleep "${2:-1.5}"
    drag $(cell 14 1) $(cell 13 0)
    window "Victory" >/dev/null
    snap "$1" 1.5
    xdotool key Return
    sleep 1
}

export TZ=UTC
open_list first
open_game "RudUdize Gaps" 800 640
win victory-utc
list=$(window "Tilvora \[Ann\]")
quit

export TZ=Pacific/Auckland LANG=de_DE.UTF-8
open_list
click "$list" 950 106
xdotool type --delay 40 "RudUdize Gaps"
snap list-auckland 1
open_game "RudUdize Gaps" 800 640
click "$play" 700 50
snap statistics-auckland 1.5
xdotool key Escape
sleep 0.5
win victory-auckland 4
list=$(window "Tilvora \[Ann\]")
quit
