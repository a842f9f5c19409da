#!/bin/bash
# The cost of a game left open and untouched, in the real program on an X server as a player's
# desktop runs it: Standard at 1600 x 1000, its clock ticking, against two floors: a bare Qt
# window with a timer of the clock's interval and nothing else (any program woken as often), and
# the same window changing a clock-sized part at each tick, shown as the program shows its clock
# (any program that shows a tenths clock). CPU of all threads in ms per second of wall time, and
# wake-ups per second, over [seconds] (default 10), measured [rounds] times in turn (default 3).
# Each round also measures the program again after the pointer came in across the field's left
# edge (through the auto-scroll band) and rests in the middle, and after it left across the top
# edge to the toolbar, each against the first round's figure untouched, taken before the pointer
# ever crossed an edge (goal: at most 1.5 times that).
# Needs xdotool. Usage: bench/idle-x11.sh [Release build folder] [seconds] [rounds]
set -euo pipefail
seconds=${2:-10}
rounds=${3:-3}
screen=1920x1200x24
prefix=idle
here="$(cd "$(dirname "$0")/.." && pwd)"
set -- "${1:-$here/build}" "$(mktemp -d)"
source "$here/tests/screenshots/program.sh"
cmake --build "$build" --target tilvora_barewindow -j"$(nproc)" >/dev/null
bare="$build/bench-bin/tilvora_barewindow"

# Each thread of a process: its id, nanoseconds of CPU and times run.
usage() { for t in /proc/"$1"/task/*; do echo "${t##*/} $(cut -d' ' -f1,3 "$t/schedstat")"; done | sort; }
# CPU in ms/s and wake-ups per second of the process over the measured seconds, from the threads
# that lived through them (a pool's idle thread may end meanwhile).
measure() {
    local before after
    before=$(usage "$1")
    sleep "$seconds"
    after=$(usage "$1")
    join <(echo "$before") <(echo "$after") | awk -v s="$seconds" \
        '{cpu += $4 - $2; runs += $5 - $3} END {printf "%.2f ms/s, %.1f wake-ups/s", cpu / 1e6 / s, runs / s}'
}

open_list first
open_game "Standard" 1600 1000
sleep 2
"$bare" --tick >/dev/null 2>&1 &
tick_pid=$!
"$bare" --clock >/dev/null 2>&1 &
clock_pid=$!
trap 'kill $tick_pid $clock_pid 2>/dev/null || true; cleanup' EXIT
sleep 2
# The pointer in from beyond the left edge, a moment in the band, then at rest in the middle.
cross_edge() {
    xdotool mousemove --window "$play" 5 500
    sleep 0.3
    xdotool mousemove --window "$play" 800 500
    sleep 1
}
# The pointer from the middle up through the top band, then at rest over the toolbar.
leave_top() {
    xdotool mousemove --window "$play" 800 100
    sleep 0.3
    xdotool mousemove --window "$play" 800 40
    sleep 1
}
# The CPU figure of a measure line.
cpu_of() { echo "${1%% ms/s*}"; }

for round in $(seq 1 "$rounds"); do
    xdotool mousemove --window "$play" 800 500
    sleep 1
    untouched=$(measure "$pid")
    [ "$round" = 1 ] && first=$untouched
    echo "round $round: Tilvora, Standard open: $untouched"
    cross_edge
    crossed=$(measure "$pid")
    echo "    Tilvora, the pointer in across an edge: $crossed," \
        "$(awk "BEGIN {printf \"%.2f\", $(cpu_of "$crossed") / $(cpu_of "$first")}") x untouched (goal <= 1.5)"
    leave_top
    left=$(measure "$pid")
    echo "    Tilvora, the pointer out across the top edge: $left," \
        "$(awk "BEGIN {printf \"%.2f\", $(cpu_of "$left") / $(cpu_of "$first")}") x untouched (goal <= 1.5)"
    echo "    bare Qt window and timer: $(measure "$tick_pid")"
    echo "    bare Qt window changing a clock-sized part: $(measure "$clock_pid")"
done
kill "$tick_pid" "$clock_pid"
quit_from_menu
