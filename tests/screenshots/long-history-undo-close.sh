#!/bin/bash
# Standard and Four Rivers left with a history of 17 million shuffles, opened from the list in the
# real program under Xvfb: one Ctrl+Z takes the last shuffle back (timed: the CPU the program
# took for it and the seconds until it is idle again), then the game is closed (the autosave
# written, the undo changed it) and opened once more and closed at once, untouched: that Close
# leaves the autosave as it was (its inode and time are printed after each Close). PNGs of the
# board before and after the Ctrl+Z.
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/long-history-undo-close.sh [build folder] [output folder] [millions]
set -euo pipefail
prefix=undoclose
millions=${3:-17}
source "$(dirname "$0")/program.sh"

# What a step took: the CPU in milliseconds (the ticks are 10 ms) and the seconds until idle.
timed() {
    local before began idle
    before=$(ticks "$pid")
    began=$(date +%s.%N)
    "$@"
    idle=$(settle "$pid" "$began")
    echo "$(( ($(ticks "$pid") - before) * 10 )) ms CPU, idle after ${idle} s"
}
autosave_is() { stat -c 'inode %i, written %y' "$1"; }
close_to_list() {
    key_to "$play" ctrl+w
    list=$(window "Tilvora \[Ann\]")
}

for game in "Standard:Standard" "Four Rivers:fourrivers"; do
    mkdir -p "$home/files/${game#*:}"
    python3 "$here/bench/make-saved-games.py" "$home/files/${game#*:}" --shuffles "${game%%:*}" 7
done
open_list first
mkdir -p "$XDG_DATA_HOME/Tilvora/Ann"
for game in "Standard:Standard" "Four Rivers:fourrivers"; do
    name=${game%%:*} key=${game#*:}
    autosave="$XDG_DATA_HOME/Tilvora/Ann/$key.vozk"
    cp "$home/files/$key/shuffles-${millions}m.vozk" "$autosave"
    began=$(date +%s.%N)
    open_game "$name"
    echo "$name: opened in $(settle "$pid" "$began") s"
    snap "$key-end" 0.2
    echo "$name: Ctrl+Z of the last shuffle: $(timed key_to "$play" ctrl+z)"
    snap "$key-undone" 0.2
    echo "$name: Close after the undo: $(timed close_to_list)"
    list=$(window "Tilvora \[Ann\]")
    echo "$name: autosave $(autosave_is "$autosave")"
    began=$(date +%s.%N)
    open_game "$name"
    echo "$name: opened again in $(settle "$pid" "$began") s"
    echo "$name: Close untouched: $(timed close_to_list)"
    list=$(window "Tilvora \[Ann\]")
    echo "$name: autosave $(autosave_is "$autosave")"
done
quit
