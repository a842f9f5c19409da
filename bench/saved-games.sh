#!/bin/bash
# The real program handed large and hostile saved games at its start: for each file, the time until
# the program settles (its CPU time stops growing) with the game open or the file refused, the
# time the game then takes to close (the autosave written) with the CPU time and the write calls
# that close took, and the program's most resident memory. A PNG of each settled window goes to
# the output folder.
# Usage: bench/saved-games.sh <build folder> <output folder> <file.vozk>...
# bench/make-saved-games.py makes a set of large and hostile files.
# Run it once per build, side by side, for a before-and-after table.
set -euo pipefail
prefix=saved-games
build_arg=$1
out_arg=$2
shift 2
files=("$@")
source "$(dirname "$0")/../tests/screenshots/program.sh" "$build_arg" "$out_arg"

# CPU ticks of a process, user and system.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Write calls of a process so far.
writes() { awk '/^syscw:/ { print $2 }' "/proc/$1/io" 2>/dev/null || echo 0; }
# Seconds from $2 (date +%s.%N) until the process is nearly idle: the first half second in which
# it takes at most 20 ms of CPU (a game's clock keeps ticking), counted to the start of that half.
settle() {
    local process=$1 since=$2 last now at
    last=$(ticks "$process")
    at=$(date +%s.%N)
    while :; do
        sleep 0.5
        now=$(ticks "$process")
        [ $((now - last)) -le 2 ] && break
        last=$now
        at=$(date +%s.%N)
    done
    echo "$at - $since" | bc
}

open_list first
quit
printf '%-28s %10s %10s %12s %12s %12s\n' file open-s close-s close-cpu-s close-writes max-rss-MB
for file in "${files[@]}"; do
    name=$(basename "$file" .vozk)
    /usr/bin/time -v -o "$home/time-$name.txt" "$program" >>"$home/log.txt" 2>&1 &
    pid=$!
    center=$(window "Help Center")
    click "$center" 540 320
    list=$(window "Tilvora \[Ann\]")
    child=$(pgrep -P "$pid" | head -1)
    settle "$child" "$(date +%s.%N)" >/dev/null
    # Handed over as the file manager does: a second start passes it to the running program.
    began=$(date +%s.%N)
    "$program" "$file" >>"$home/log.txt" 2>&1
    opened=$(settle "$child" "$began")
    snap "$name" 0.2
    # A refusal's message goes; an open game stays.
    xdotool key Return
    sleep 0.5
    closed=- cpu=- calls=-
    if play=$(xdotool search --onlyvisible --name "Tilvora: " 2>/dev/null | head -1) && [ -n "$play" ]; then
        began=$(date +%s.%N)
        ticked=$(ticks "$child")
        wrote=$(writes "$child")
        key_to "$play" ctrl+w
        closed=$(settle "$child" "$began")
        cpu=$(echo "($(ticks "$child") - $ticked) / $(getconf CLK_TCK)" | bc -l)
        cpu=$(printf '%.2f' "$cpu")
        calls=$(($(writes "$child") - wrote))
    fi
    kill "$child" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
    rss=$(awk -F': ' '/Maximum resident/ { printf "%.0f", $2 / 1024 }' "$home/time-$name.txt")
    [ "$closed" = - ] || closed=$(printf '%.2f' "$closed")
    printf '%-28s %10.2f %10s %12s %12s %12s\n' "$name" "$opened" "$closed" "$cpu" "$calls" "$rss"
    rm -f "$home"/data/Tilvora/Ann/*.vozk
done
