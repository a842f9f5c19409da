#!/bin/bash
# The real program under Xvfb with a fresh home, driven with xdotool as a player would: the
# game list's Preferences… item opens the sheet, the Background page gets a shipped picture,
# tiled, OK, Quit; after a restart the sheet opens on the Background page with Tiled kept.
# Needs the program built with the preferences hook installed (InstallPreferencesHooks in
# main.cpp), xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/preferences.sh [build folder] [output folder]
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

snap() { sleep "${2:-0.6}"; import -window root "$out/preferences-$1.png"; echo "shot $1"; }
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
# Past the Help Center to the game list; prints the list window.
to_list() {
    local center
    center=$(window "Help Center")
    sleep 0.4
    click "$center" 540 320
    window "Tilvora \[Ann\]"
}
# The game list's Preferences menu, its first item.
open_preferences() {
    click "$1" 150 8
    sleep 0.4
    xdotool key Down Return
    window "^Preferences$"
}
quit() {
    click "$1" 28 8
    sleep 0.4
    click "$1" 68 53
    wait "$pid"
    pid=""
}

start
window "Tilvora" >/dev/null
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 40 "Ann"
xdotool key Return
list=$(to_list)
sleep 0.5
prefs=$(open_preferences "$list")
snap opened
click "$prefs" 288 27 # the Background tab
snap background
click "$prefs" 51 198 # Picture, tiled
sleep 0.3
click "$prefs" 337 239 # the picture list
sleep 0.5
xdotool type --delay 60 "slate"
xdotool key Return
snap tiled
click "$prefs" 565 444 # OK
sleep 0.5
quit "$list"
echo "quit with status 0"
grep -aq "slate.png" "$XDG_CONFIG_HOME/Tilvora/preferences.cbor" || { echo "the picture was not stored" >&2; exit 1; }

start
list=$(to_list)
sleep 0.5
prefs=$(open_preferences "$list")
snap restarted
echo "after the restart: check preferences-restarted.png shows the Background page, Tiled, slate.png"
click "$prefs" 477 444 # Cancel
sleep 0.4
quit "$list"
echo "Screenshots in $out:"
ls -1 "$out"/preferences-*.png
