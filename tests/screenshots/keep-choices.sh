#!/bin/bash
# What the player chose is kept, in the real program under Xvfb with a fresh home: in "Slide Gaps"
# a hint played and the game put into Favorites from the Game menu, then the program ended from
# outside with SIGTERM; the next start finds the game in Favorites, and the game opens again on
# its deal with the move (the autosave); then a player "Bob" added on the Players page during the
# game gets a deal of his own, with a clock that runs from zero.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/keep-choices.sh [build folder] [output folder]
set -euo pipefail
prefix=keep
source "$(dirname "$0")/program.sh"

open_list first
open_game "Slide Gaps"
xdotool windowmove "$play" 0 0
xdotool windowsize "$play" 800 640
sleep 1
key_to "$play" ctrl+h
snap 1-hint
# The Game menu of the play window's menu bar, then its "Include in Favorites".
click "$play" 82 8
sleep 0.5
xdotool mousemove 147 231 click 1
click "$play" 82 8
snap 2-game-menu-favourite
xdotool key Escape

# Ended from outside, as a shutdown ends it.
kill -TERM "$pid"
wait "$pid" || echo "exit status $?"
pid=""
autosave=$(find "$home" -name slidegaps.vozk | head -1)
prefs="$XDG_CONFIG_HOME/Tilvora/preferences.cbor"
[ -n "$autosave" ] && echo "autosave kept: ${autosave#$home/}" || echo "NO AUTOSAVE"
grep -q "Slide Gaps" "$prefs" && echo "settings kept: the game's group is in the preferences file" || echo "NO SETTINGS"

open_list
snap 3-list-again
open_game "Slide Gaps"
xdotool windowmove "$play" 0 0
xdotool windowsize "$play" 800 640
sleep 1
click "$play" 82 8
snap 4-reopened-game-menu
xdotool key Escape
key_to "$play" ctrl+comma
sleep 1.5
xdotool mousemove 519 111 click 1
sleep 0.5
xdotool mousemove 161 334 click 1
sleep 1
xdotool type --delay 40 "Bob"
xdotool key Return
sleep 1.5
xdotool mousemove 655 528 click 1
snap 5-bob-game 1.2
# His clock runs from his own deal: a moment later it shows a later time.
snap 6-bob-clock-later 2
key_to "$play" ctrl+w
sleep 1
quit
