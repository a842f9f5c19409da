#!/bin/bash
# The layout editor in the real program under Xvfb with a fresh home, driven with xdotool as a
# player would: "Layout Editor" opened from the game list, tiles placed by press, drag and
# release (one stacked on another), one right-clicked away and the deletion undone, the layout
# named and saved in the file panel, a Kyodai file imported and saved, then test-played and the
# editor back with it.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/editor.sh [build folder] [output folder]
set -euo pipefail
prefix=editor
source "$(dirname "$0")/program.sh"
fixture="$here/tests/fixtures/editor/garden_crlf.lay"

open_list first
click "$list" 950 106
xdotool type --delay 40 "layout editor"
sleep 0.8
snap list 0.3
xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
play=$(window "VOZK Layout Editor")
xdotool windowmove "$play" 0 0
xdotool windowsize "$play" 1100 800
focus "$play"
snap empty 1.2

# Without a window manager a closed panel leaves the keyboard nowhere: the window takes it back
# before each shortcut.
keys() { key_to "$@"; }
# The editing area's corners are the markers at (293, 205) and (833, 601): 27 pixels a column,
# 36 a row on this window. Press at one column, drag to another, release on a row.
cx() { echo $((293 + 27 * $1 + 13)); }
ry() { echo $((205 + 36 * $1 + 17)); }
place() {
    xdotool mousemove --window "$play" "$(cx "$1")" "$(ry "$3")" mousedown 1
    sleep 0.15
    xdotool mousemove --window "$play" "$(cx "$(( ($1 + $2) / 2 ))")" "$(ry "$3")"
    sleep 0.1
    xdotool mousemove --window "$play" "$(cx "$2")" "$(ry "$3")"
    sleep 0.15
    [ "${4:-}" = ghost ] && snap ghost 0.3
    xdotool mouseup 1
    sleep 0.25
}
place 1 3 3
place 4 4 3
place 7 5 3 ghost
# Over the middle tile: it lands on level 1, and the tile under it shows its back.
place 4 4 3
# Three in a row: the middle one, blocked on both sides, shows its back.
place 8 8 6
place 9 9 6
place 10 10 6
# One on its own: the game deals pairs, so a layout is saved with an even count.
place 14 14 6
snap placed 0.6
# A right click takes the stacked tile away; Undo puts it back.
xdotool mousemove --window "$play" "$(cx 4)" "$(ry 3)" click 3
snap deleted 0.6
keys "$play" ctrl+z
snap undone 0.6

# Save names the layout first, then the file panel proposes the name in the data folder.
click "$play" 82 8
sleep 0.5
click "$play" 109 97
sleep 1
xdotool key ctrl+a
xdotool type --delay 40 "Bridge"
snap name-sheet 0.4
xdotool key Return
sleep 1.2
snap save-panel 0.3
xdotool key Return
snap saved 1
find "$home" -name 'Bridge.layout' | grep -q . || {
    echo "Bridge.layout was not saved" >&2
    exit 1
}

# Import: the file chooser, in the data folder, takes a Kyodai file put there; its title gives
# the layout's name.
cp "$fixture" "$(dirname "$(find "$home" -name 'Bridge.layout' | head -1)")/garden.lay"
keys "$play" ctrl+i
sleep 1.2
xdotool key ctrl+a
xdotool type --delay 80 "garden.lay"
snap import-panel 0.4
xdotool key Return
snap imported 1
# Saved as Garden, it can be test-played.
click "$play" 82 8
snap game-menu 0.6
click "$play" 109 97
sleep 1.2
snap save-garden 0.2
xdotool key Return
snap saved-garden 1
cp "$home/log.txt" /tmp/editor-log.txt
click "$play" 133 8
snap action-menu 0.6
xdotool key Escape
keys "$play" ctrl+t
game=$(window "Tilvora: Garden")
snap test-play 1.5
# Closing the game's window brings the editor back with the layout.
keys "$game" ctrl+w
sleep 1.5
play=$(window "VOZK Layout Editor \[Garden\]")
snap returned 0.5

# Closed from the Game menu, the editor gives way to the list, where both layouts are games.
click "$play" 82 8
sleep 0.5
click "$play" 105 169
sleep 1.5
click "$list" 950 106
xdotool key ctrl+a BackSpace
sleep 0.8
# Bridge and Garden end the open group, listed as tile-matching games.
click "$list" 120 172
sleep 0.3
xdotool key End
snap listed 1
quit
grep -v 'XDG_RUNTIME_DIR\|No audio device' "$home/log.txt" | tail -20 || true
