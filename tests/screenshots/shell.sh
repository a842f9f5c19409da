#!/bin/bash
# The real program under Xvfb with a fresh home, driven with xdotool as a player would: the name
# window, the Help Center, Play, the game list, each menu, the help window and Quit; then a second
# start while it runs (it hands over and ends) and a restart (the window comes back where it was).
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/shell.sh [build folder] [output folder]
set -euo pipefail
prefix=shell
source "$(dirname "$0")/program.sh"
geometry() { xdotool getwindowgeometry "$1" | sed -n 's/ *Position: \([0-9]*,[0-9]*\).*/\1/p'; }

# First start: the player names herself.
start
name=$(window "Tilvora")
snap name 1
xdotool key ctrl+a
xdotool type --delay 40 "Ann"
xdotool key Return

# Splash, then the Help Center; Play closes it.
center=$(window "Help Center")
snap helpcenter
click "$center" 540 320
list=$(window "Tilvora \[Ann\]")
snap list 1
click "$list" 594 200 # the list window's Play button: a random game of the group
play=$(window "Tilvora: .* \[Ann\]")
snap play 1
# The toolbar's Close ends the untouched deal and brings the list back.
click "$play" 1250 50
list=$(window "Tilvora \[Ann\]")
sleep 0.5

# Each menu of the list window's bar.
x=10
for menu in Tilvora Game Preferences Help; do
    case $menu in Tilvora) x=28 ;; Game) x=82 ;; Preferences) x=150 ;; Help) x=213 ;; esac
    click "$list" "$x" 8
    snap "menu-$(echo "$menu" | tr 'A-Z' 'a-z')" 0.5
    xdotool key Escape
    sleep 0.3
done

# The help window from the Help menu.
click "$list" 213 8
sleep 0.4
click "$list" 250 51
help=$(window "Tilvora Help")
snap help
xdotool windowclose "$help" 2>/dev/null || xdotool key --window "$help" Escape || true
sleep 0.5

# A second start while the program runs hands over and ends; the window stays where it is.
xdotool windowmove "$list" 140 90
sleep 0.5
before=$(geometry "$list")
"$program" >>"$home/log.txt" 2>&1 && echo "second start ended with 0"
after=$(geometry "$list")
[ "$before" = "$after" ] || { echo "the window moved: $before -> $after" >&2; exit 1; }

# Quit from the Tilvora menu.
click "$list" 28 8
sleep 0.4
click "$list" 68 53
wait "$pid" && echo "quit with status 0"
pid=""
snap quit 0.2

# A restart finds the window where it was.
start
center=$(window "Help Center")
click "$center" 540 320
list=$(window "Tilvora \[Ann\]")
sleep 0.5
again=$(geometry "$list")
echo "window at $before before quitting, at $again after the restart"
snap restart
[ "$again" = "$before" ] || { echo "the window did not come back where it was" >&2; exit 1; }
click "$list" 28 8
sleep 0.4
click "$list" 68 53
wait "$pid" || true
pid=""
echo "Screenshots in $out:"
ls -1 "$out"/shell-*.png
