#!/bin/bash
# The game list of a player with 10,000 layouts of their own in the data folder, in the real
# program under Xvfb: the start timed against the same start with none, the list shown, and a
# search typed key by key ("many" leaves all 10,000 in every group, "many1" 1,112, then taken
# back, three times over): the CPU a keystroke costs (the program's ticks over the typing less
# its idle ticks over as long) and the list after it.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/many-layouts.sh [build folder] [output folder]
set -euo pipefail
prefix=many-layouts
source "$(dirname "$0")/program.sh"

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
now() { date +%s.%N; }
# Seconds from the start to the first window (the Help Center), polled closely, and the CPU
# ticks spent by then (the splash screen's time hides a list built within it); then on to the
# list window as open_list goes.
timed_start() {
    local began
    began=$(now)
    start
    until xdotool search --onlyvisible --name "Help Center" >/dev/null 2>&1; do
        sleep 0.02
    done
    started=$(echo "$(now) - $began" | bc)
    started_cpu=$(ticks)
    center=$(window "Help Center")
    sleep 0.3
    click "$center" 540 320
    list=$(window "Tilvora \[Ann\]")
    xdotool windowmove "$list" 0 0
    xdotool windowsize "$list" 1200 820
    sleep 0.8
}

# The first start names the player; the second is the one with no layouts that is timed.
open_list first
quit
timed_start
none=$started
none_cpu=$started_cpu
quit
data="$XDG_DATA_HOME/Tilvora"
mkdir -p "$data"
for i in $(seq 1 10000); do
    ln "$build/share/tilvora/layouts/harbour.layout" "$data/many$i.layout" 2>/dev/null \
        || cp "$build/share/tilvora/layouts/harbour.layout" "$data/many$i.layout"
done
timed_start
many=$started
many_cpu=$started_cpu
snap start 1
report="$out/$prefix-figures.txt"
echo "start to the first window: none $none s (CPU $none_cpu ticks), 10,000 layouts $many s (CPU $many_cpu ticks)" \
    | tee "$report"

# The program's idle ticks over as long as the typing takes, to take off what it spends anyway.
idle_before=$(ticks)
sleep 9
idle=$(($(ticks) - idle_before))
click "$list" 950 106
sleep 0.5
typed_before=$(ticks)
for _ in 1 2 3; do
    for k in m a n y 1 BackSpace BackSpace BackSpace BackSpace BackSpace; do
        xdotool key "$k"
        sleep 0.3
    done
done
typed=$(($(ticks) - typed_before))
echo "30 keystrokes over 9 s: $typed ticks, idle $idle ticks (100 a second):" \
    "$(echo "scale=1; ($typed - $idle) * 10 / 30" | bc) ms of CPU a keystroke" | tee -a "$report"
xdotool type --delay 300 "many"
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
