#!/bin/bash
# Start-up side by side under Xvfb: from exec to the first visible window of the program (its
# splash screen, for a player who exists) and of a bare Qt window (goal: at most 1.5 times), then
# the program's resident memory with the game list shown (goal: under 60 MB).
# Needs xdotool. Usage: bench/startup.sh [Release build folder] [runs]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$here/build}")"
runs=${2:-5}
cmake --build "$build" --target tilvora tilvora_barewindow -j"$(nproc)" >/dev/null
program="$build/bin/tilvora"
bare="$build/bench-bin/tilvora_barewindow"

home=$(mktemp -d)
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
display=:$((170 + RANDOM % 50))
Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$home"' EXIT
export DISPLAY=$display
sleep 1

now() { date +%s%N; }
# Milliseconds from exec to a visible window with the title; the program is ended afterwards.
first_window() {
    local title=$1; shift
    local start pid
    start=$(now)
    "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.002; done
    echo $(( ($(now) - start) / 1000000 ))
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# A first start names the player, so that later starts open with the splash.
"$program" >/dev/null 2>&1 &
pid=$!
until xdotool search --onlyvisible --name "Tilvora" >/dev/null 2>&1; do sleep 0.05; done
sleep 0.5
xdotool key ctrl+a && xdotool type "Bench" && xdotool key Return
until xdotool search --onlyvisible --name "Help Center" >/dev/null 2>&1; do sleep 0.05; done
kill "$pid"; wait "$pid" 2>/dev/null || true

ours=(); theirs=()
for _ in $(seq 1 "$runs"); do
    theirs+=("$(first_window "Bare Qt window" "$bare")")
    ours+=("$(first_window "^Tilvora$" "$program")")
done
bare_ms=$(printf '%s\n' "${theirs[@]}" | median)
ours_ms=$(printf '%s\n' "${ours[@]}" | median)
echo "first visible window, median of $runs: bare Qt ${bare_ms} ms, Tilvora ${ours_ms} ms," \
    "ratio $(awk "BEGIN {printf \"%.2f\", $ours_ms / $bare_ms}") (goal <= 1.5)"

# Resident memory with the game list shown (the Help Center answered).
"$program" >/dev/null 2>&1 &
pid=$!
until center=$(xdotool search --onlyvisible --name "Help Center" 2>/dev/null | head -1) && [ -n "$center" ]; do
    sleep 0.05
done
xdotool mousemove --window "$center" 540 320 click 1
until xdotool search --onlyvisible --name "Tilvora \[" >/dev/null 2>&1; do sleep 0.05; done
sleep 1
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
echo "resident memory with the game list shown: $((rss / 1024)) MB (goal < 60 MB)"
kill "$pid"; wait "$pid" 2>/dev/null || true
