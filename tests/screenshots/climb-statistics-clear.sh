#!/bin/bash
# Clear in the Statistics window of a climb game, in the real program under Xvfb: Climb Mode on,
# Four Rivers level 1 left with Next for level 2, Statistics from the Game menu shows the level's
# result; Clear, answered Yes, empties the climb and deals level 1 again with its clock at zero,
# with no resign question although "prompt" is on.
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/climb-statistics-clear.sh [build folder] [output folder]
set -euo pipefail
prefix=climb-statistics-clear
source "$(dirname "$0")/program.sh"

fail() { echo "$*" >&2; exit 1; }
title() { xdotool getwindowname "$1"; }

open_list first
click "$list" 360 50
snap climb-mode-on 0.8
open_game "Four Rivers" 800 640
echo "level: $(title "$play")"
snap level-1 0.5
# Next leaves level 1 for level 2 (a question first when the level is under way: Yes).
click "$play" 477 50
sleep 1
xdotool search --onlyvisible --name "^Tilvora$" >/dev/null 2>&1 && xdotool key Return
sleep 1
snap level-2 0.8
echo "climb log before Clear:"
find "$home" -name '*.climb' -exec sh -c 'echo "$1:"; cat "$1"' _ {} \;

# Game > Statistics.
click "$play" 82 8
snap game-menu 0.6
click "$play" 116 187
stats=$(window "Statistics") || fail "no Statistics window"
snap statistics-before 1
eval "$(xdotool getwindowgeometry --shell "$stats")"
echo "statistics at x=$X y=$Y ${WIDTH}x$HEIGHT"
# Clear, at the window's lower left; the question, answered Yes.
click "$stats" 62 530
snap clear-question 0.8
xdotool mousemove 744 209 click 1
sleep 1.5
# The window went with the climb it cleared; no resign question came.
xdotool search --onlyvisible --name "^Statistics$" >/dev/null 2>&1 && fail "the Statistics window stayed"
xdotool search --onlyvisible --name "^Tilvora$" >/dev/null 2>&1 && fail "a question came after Clear"
snap level-1-again 0.5
echo "after Clear: $(title "$play")"
echo "climb log after Clear:"
find "$home" -name '*.climb' -exec sh -c 'echo "$1:"; cat "$1"' _ {} \;
if grep -q "AddressSanitizer\|runtime error" "$home/log.txt"; then
    fail "sanitizer report in the log"
fi
quit_from_menu || fail "the program did not quit"
pid=""
echo "Screenshots in $out:"
ls -1 "$out"/$prefix-*.png
