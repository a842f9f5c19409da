#!/bin/bash
# The game list of a player with 10,000 layouts of their own in the data folder, in the real
# program under Xvfb: the start timed against the same start with none, the list shown, and a
# search typed key by key ("many" leaves all 10,000 in every group, "many1" 1,111, then taken
# back): each keystroke's CPU (the program's ticks over the typing less its idle ticks over the
# same time) and the list after it.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/many-layouts.sh [build folder] [output folder]
set -euo pipefail
prefix=many-layouts
source "$(dirname "$0")/program.sh"

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
now() { date +%s.%N; }
# Seconds from the start to the list window answering, the Help Center of the start clicked away.
timed_start() {
    local began
    began=$(now)
    open_list "$@"
    echo "$(now) - $began" | bc
}

none=$(timed_start first)
quit
data="$XDG_DATA_HOME/Tilvora"
mkdir -p "$data"
for i in $(seq 1 10000); do
    ln "$build/share/tilvora/layouts/harbour.layout" "$data/many$i.layout" 2>/dev/null \
        || cp "$build/share/tilvora/layouts/harbour.layout" "$data/many$i.layout"
done
many=$(timed_start)
snap start 1
report="$out/$prefix-figures.txt"
echo "start to the list window: none $none s, 10,000 layouts $many s" | tee "$report"

# The program's idle ticks over as long as the typing takes, to take off what it spends anyway.
idle_before=$(ticks)
sleep 3
idle=$(($(ticks) - idle_before))
click "$list" 950 106
sleep 0.5
typed_before=$(ticks)
for k in m a n y 1 BackSpace; do
    xdotool key "$k"
    sleep 0.5
done
typed=$(($(ticks) - typed_before))
echo "6 keystrokes over 3 s: $typed ticks, idle $idle ticks (100 a second):" \
    "$(echo "scale=1; ($typed - $idle) * 10 / 6" | bc) ms of CPU a keystroke" | tee -a "$report"
snap many 0.5
xdotool key 1
snap many1 1
for _ in 1 2 3 4 5; do
    xdotool key BackSpace
    sleep 0.3
done
snap cleared 0.8
quit
echo "Screenshots in $out:"
ls -1 "$out"/$prefix-*.png
