#!/bin/bash
# Dates of the results in the real program under Xvfb: a FreeCell deal given up in UTC (one move,
# then New Game records the loss), then the program started again in Pacific/Auckland under a
# German locale: the list's Last column and the Statistics table show the same local date and
# time, in the locale's own order.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/dates.sh [build folder] [output folder]
set -euo pipefail
prefix=dates
source "$(dirname "$0")/program.sh"

export TZ=UTC
open_list first
open_game "Sea Winds" 1280 900
# A tile of the first column into a free cell, then New Game: the deal counts as lost.
drag 435 680 367 660
snap moved 1
click "$play" 405 50
snap new-game 1
xdotool key Return
sleep 1
click "$play" 700 50
snap statistics-utc 1.5
xdotool key Escape
sleep 0.5
quit_from_menu

export TZ=Pacific/Auckland LANG=de_DE.UTF-8
open_list
snap list-auckland 1
open_game "Sea Winds" 1280 900
click "$play" 700 50
snap statistics-auckland 1.5
xdotool key Escape
sleep 0.5
quit_from_menu
