#!/bin/bash
# The real program under Xvfb with a fresh home, driven with xdotool as a player would: the
# game list's Preferences… item opens the sheet, the Background page gets a shipped picture,
# tiled, OK, Quit; after a restart the sheet opens on the Background page with Tiled kept.
# Needs the program built with the preferences hook installed (InstallPreferencesHooks in
# main.cpp), xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/preferences.sh [build folder] [output folder]
set -euo pipefail
prefix=preferences
source "$(dirname "$0")/program.sh"
# Past the Help Center to the game list; prints the list window.
to_list() {
    local center
    center=$(window "Help Center")
    sleep 0.4
    click "$center" 540 320
    window "Tilvora \[Ann\]"
}
# The game list's Preferences menu, its first item.
open_preferences() {
    click "$1" 150 8
    sleep 0.4
    xdotool key Down Return
    window "^Preferences$"
}
quit() {
    click "$1" 28 8
    sleep 0.4
    click "$1" 68 53
    wait "$pid"
    pid=""
}

start
window "Tilvora" >/dev/null
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 40 "Ann"
xdotool key Return
list=$(to_list)
sleep 0.5
prefs=$(open_preferences "$list")
snap opened
click "$prefs" 288 27 # the Background tab
snap background
click "$prefs" 51 198 # Picture, tiled
sleep 0.3
click "$prefs" 337 239 # the picture list
sleep 0.5
xdotool type --delay 60 "slate"
xdotool key Return
snap tiled
click "$prefs" 565 444 # OK
sleep 0.5
quit "$list"
echo "quit with status 0"
grep -aq "slate.png" "$XDG_CONFIG_HOME/Tilvora/preferences.cbor" || { echo "the picture was not stored" >&2; exit 1; }

start
list=$(to_list)
sleep 0.5
prefs=$(open_preferences "$list")
snap restarted
echo "after the restart: check preferences-restarted.png shows the Background page, Tiled, slate.png"
click "$prefs" 477 444 # Cancel
sleep 0.4
quit "$list"
echo "Screenshots in $out:"
ls -1 "$out"/preferences-*.png
