#!/bin/bash
# FreeCell and Long FreeCell in the real program under Xvfb with a fresh home, driven with
# xdotool as a player would: "RudUdize FreeCell" opened from the game list on deal 1, a drag, a
# plain click, a double click and a right click, Hint pressed on and on, Undo, Pause, Save and
# Open through the file panels, New with the resign question (turned on in Preferences); a
# nearly won game opened with Game > Open… and finished by a drag into the victory dialog; then
# "Long FreeCell" from the list: its deal, hints, and its nearly won game finished the same way.
# The nearly won games are the won fixtures with the cursor one step back (that step left to
# redo) and a clock of 60 seconds, so that the win is recorded.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/freecell.sh [build folder] [output folder]
set -euo pipefail
prefix=freecell
source "$(dirname "$0")/program.sh"
fixtures="$here/tests/fixtures/solitaire/nearlywon"

# The centre of tableau place (column, row) and of a free cell in the play window; the field
# is laid out on 45 x 60 pixel tile units, Long FreeCell's nine rows on smaller ones.
place() { echo $((372 + 45 * $1)) $((388 + 60 * $2)); }
cell() { echo 282 $((418 + 120 * $1)); }
long_place() { echo $((427 + 36 * $1)) $((382 + 48 * $2)); }
right() { xdotool mousemove --window "$play" $1 $2 click 3; }
key() { key_to "$play" "$@"; }
# Without a window manager a click on the felt gives the play window the keyboard back.
felt() { click "$play" 1200 300; }
shown() { xdotool search --onlyvisible --name '.*' 2>/dev/null | wc -l; }
# Hint up to n times, stopping when the deal ends in a dialog.
hints() {
    local before
    before=$(shown)
    for _ in $(seq 1 "$1"); do
        key ctrl+h
        sleep 0.2
        if [ "$(shown)" -gt "$before" ]; then break; fi
    done
}
open_file() {
    key ctrl+o
    sleep 1.5
    xdotool type --delay 40 "$1"
    xdotool key Return
    sleep 1.5
}

open_list first
open_game "RudUdize FreeCell"
select_deal 1 1200 300
snap deal1 0.8
# The full columns take nothing below their last row: the 5c of the last free cell dropped on
# the 6b at the foot of column 11 goes on top of the 6b heading column 0; the dragons then go up.
drag $(cell 3) 867 855
snap drag 1
# A plain click: the 2a at the foot of column 0 goes below the 3b of column 10.
click "$play" $(place 0 7)
snap click 1
# A double click on the 2a of column 12: the first click sends it to the free cell, the second
# finds the place empty.
xdotool mousemove --window "$play" $(place 12 7) click --repeat 2 --delay 80 1
snap doubleclick 1
# A right click: the 1b of column 4 goes below the 2a of column 15.
right $(place 4 7)
snap right 1
# The hint does not look ahead: on this deal it ends in a tile going to a free cell and back.
hints 80
snap hints-done 1
key ctrl+h
snap hint-back 1
key ctrl+z
key ctrl+z
snap undo 1
key ctrl+p
snap paused 0.8
key ctrl+p
snap resumed 0.8
key ctrl+s
snap save-panel 1.2
xdotool type --delay 40 "$home/played.vozk"
xdotool key Return
sleep 1
test -s "$home/played.vozk" || { echo "Save wrote no file" >&2; exit 1; }
felt
key ctrl+z
snap before-open 0.8
key ctrl+o
snap open-panel 1.2
xdotool type --delay 40 "$home/played.vozk"
xdotool key Return
snap opened 1.5
# Preferences: "Ask before resigning a game in progress" turned on (the sheet stands at the
# top of the play window), OK; then New asks and Yes deals a new number.
felt
key ctrl+comma
window "^Preferences$" >/dev/null
sleep 0.5
xdotool mousemove 369 177 click 1
snap preferences 0.5
xdotool mousemove 895 528 click 1
sleep 0.5
felt
key ctrl+n
snap resign 1
xdotool key Return
snap new 1.5
felt
open_file "$fixtures/freecell.vozk"
snap nearly-won
# One step short of the end (the last one left to redo): the last wind, on column 15, dragged
# onto the 9c topping foundation 9; the victory dialog, and OK back to the list.
drag $(place 15 0) 890 155
snap victory 1.5
xdotool key Return
sleep 1
list=$(window "Tilvora \[Ann\]")

open_game "Long FreeCell"
select_deal 1 1200 300
snap long-deal1 0.8
hints 12
snap long-hints 1
# Opened over the deal in progress: New's question first, Yes gives that deal up.
open_file "$fixtures/longfreecell.vozk"
snap long-resign-question
xdotool key Return
snap long-nearly-won 1.5
# The last season, on column 14, dragged onto the wind topping foundation 9.
drag $(long_place 14 0) 835 198
snap long-victory 1.5
xdotool key Return
sleep 1
list=$(window "Tilvora \[Ann\]")
quit
grep -v 'XDG_RUNTIME_DIR' "$home/log.txt" | tail -20 || true
