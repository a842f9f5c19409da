#!/bin/bash
# The game list in the real program under Xvfb with a fresh home, driven with xdotool as a
# player would: the groups opened, a header click sorting, a column moved (and kept after a
# restart), "sea" typed into the search field, the Standard row's drawn layout, a solitaire
# row's fallback picture and a favourite added from the Game menu.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/gamelist.sh [build folder] [output folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath -m "${1:-$here/build-test}")"
out="$(realpath -m "${2:-$build/screenshots}")"
program="$build/bin/tilvora"
cmake --build "$build" --target tilvora -j"$(nproc)"
mkdir -p "$out"

home=$(mktemp -d)
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
display=:$((170 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1

snap() { sleep "${2:-0.6}"; import -window root "$out/gamelist-$1.png"; echo "shot $1"; }
window() {
    for _ in $(seq 1 80); do
        if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.25
    done
    echo "no window '$1'" >&2
    return 1
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
start() {
    "$program" "$@" >>"$home/log.txt" 2>&1 &
    pid=$!
}
# Starts the program up to the list window (naming the player on the first start).
open_list() {
    start
    if [ "${1:-}" = first ]; then
        window "Tilvora" >/dev/null
        sleep 1
        xdotool key ctrl+a
        xdotool type --delay 40 "Ann"
        xdotool key Return
    fi
    center=$(window "Help Center")
    sleep 0.3
    click "$center" 540 320
    list=$(window "Tilvora \[Ann\]")
    xdotool windowmove "$list" 0 0
    xdotool windowsize "$list" 1200 820
    sleep 0.8
}
quit() {
    xdotool key --window "$list" ctrl+q
    wait "$pid" || true
    pid=""
}

open_list first
snap start 1
# The open group closes on a click of its row; "Solitaire" opens.
click "$list" 90 152
sleep 0.5
click "$list" 90 232
snap groups
# A header click sorts by name (within every group).
click "$list" 170 133
snap sorted
# "Category" dragged in front of "Games".
xdotool mousemove --window "$list" 750 133 mousedown 1
sleep 0.2
xdotool mousemove --window "$list" 500 133
sleep 0.2
xdotool mousemove --window "$list" 290 133
sleep 0.2
xdotool mouseup 1
snap column-moved
# The search field narrows every group.
click "$list" 950 106
xdotool type --delay 60 "sea"
snap sea 1
# "All Games" opened again (closing "Solitaire"), then the Standard layout found: its row shows
# the drawn layout over the felt.
xdotool key ctrl+a BackSpace
sleep 0.8
click "$list" 90 152
sleep 0.5
click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "standard"
sleep 0.8
click "$list" 120 172
snap standard 1
# A solitaire game without a picture of its own shows the fallback.
click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "sea breeze"
sleep 0.8
click "$list" 120 172
snap fallback 1
# Include in Favorites from the Game menu; "Favorites" opened shows it.
click "$list" 82 8
snap game-menu 0.5
click "$list" 140 116
sleep 0.6
click "$list" 90 212 # "Favorites", the group rows being sorted by name too
snap favorite 1
quit

# The moved column is where it was after a restart.
open_list
snap column-kept 1
quit
echo "Screenshots in $out:"
ls -1 "$out"/gamelist-*.png
