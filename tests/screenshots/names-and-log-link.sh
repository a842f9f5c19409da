#!/bin/bash
# Player names and the results log in the real program under Xvfb: the first player named with
# blanks around the name (" Ann  ") is the player "Ann"; Players > Add… refuses " Ann " as the
# player already there; and a dangling link at the place of Sea Winds' results log is told, when
# a deal given up is recorded, as a link that is refused, not as a full disk.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/names-and-log-link.sh [build folder] [output folder]
set -euo pipefail
prefix=names-and-log-link
source "$(dirname "$0")/program.sh"

start
window "Tilvora" >/dev/null
sleep 1
xdotool key ctrl+a
xdotool type --delay 40 " Ann  "
snap first-name 0.3
xdotool key Return
center=$(window "Help Center")
sleep 0.3
click "$center" 540 320
# The list's title names the player without the blanks.
list=$(window "Tilvora \[Ann\]")
xdotool windowmove "$list" 0 0
xdotool windowsize "$list" 1200 820
sleep 0.8
snap list
# A link to nowhere where the results log of Sea Winds goes.
mkdir -p "$XDG_DATA_HOME/Tilvora/Ann"
ln -s "$home/nowhere/seawinds.log" "$XDG_DATA_HOME/Tilvora/Ann/seawinds.log"
open_game "Sea Winds" 1280 900
# A tile of the first column into a free cell, then New Game: the deal counts as lost.
drag 435 680 367 660
sleep 1
click "$play" 405 50
sleep 1.5
snap log-link 0.5
xdotool key Return
sleep 1
ls -l "$XDG_DATA_HOME/Tilvora/Ann/"
test ! -e "$home/nowhere" && echo "nothing was written through the link"
close_game
# Players > Add… with the same name and blanks around it: refused as the player already there;
# " Bob " is added as "Bob".
focus "$list"
xdotool key ctrl+comma
prefs=$(window "^Preferences$")
sleep 0.5
click "$prefs" 429 27 # Players
sleep 0.4
click "$prefs" 71 250 # Add…
sleep 1
xdotool type --delay 40 " Ann "
xdotool key Return
snap add-refused 0.8
xdotool key ctrl+a
xdotool type --delay 40 " Bob "
xdotool key Return
snap bob-added 1.5
click "$prefs" 565 444 # OK
sleep 1
quit
echo "Screenshots in $out:"
ls -1 "$out"/$prefix-*.png
