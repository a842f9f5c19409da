#!/bin/bash
# A Four Rivers game left with a history of 17 million shuffles (68 MB) opened from the list in
# the real program under Xvfb, as a player finds it after leaving it: the game resumes its
# autosave, its board drawn; closed (the autosave written again) and opened once more, it resumes
# again. The seconds from the double click on the list row until the play window stands with the
# program idle are printed for each opening.
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/puzzle-long-history.sh [build folder] [output folder] [millions]
set -euo pipefail
prefix=longhistory
millions=${3:-17}
source "$(dirname "$0")/program.sh"

mkdir -p "$home/files"
python3 "$here/bench/make-saved-games.py" "$home/files" --shuffles "Four Rivers" 7
open_list first
mkdir -p "$XDG_DATA_HOME/Tilvora/Ann"
cp "$home/files/shuffles-${millions}m.vozk" "$XDG_DATA_HOME/Tilvora/Ann/fourrivers.vozk"
for round in 1 2; do
    began=$(date +%s.%N)
    open_game "Four Rivers"
    echo "opening $round: $(settle "$pid" "$began") s"
    snap "open-$round" 0.2
    key_to "$play" ctrl+w
    sleep 1
    list=$(window "Tilvora \[Ann\]")
    ls -la "$XDG_DATA_HOME/Tilvora/Ann/fourrivers.vozk"
done
quit
