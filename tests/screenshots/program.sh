# Shared set-up of the screenshot scripts that drive the real program: a fresh home, Xvfb, and
# helpers to wait for a window, click, start the program up to the list window and quit it.
# Sourced with $prefix set (the PNG name prefix); takes [build folder] [output folder].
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
# No key repeat (a repeat delay of 30 s): under load a key xdotool holds a moment too long
# (Ctrl+O, Ctrl+S) would type its letter again and again into the panel it opens. Xvfb ignores
# "xset r off", so the server starts without repeat.
Xvfb "$display" -screen 0 "${screen:-1280x900x24}" -ardelay 30000 -arinterval 30000 >/dev/null 2>&1 &
xvfb=$!
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    # The program's own output (warnings, sanitizer reports) kept beside the PNGs.
    cp "$home/log.txt" "$out/$prefix-log.txt" 2>/dev/null || true
    # A program still closing may write into the home while it goes: what it leaves is a temp folder.
    rm -rf "$home" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1

# CPU ticks of a process, user and system.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Seconds from $2 until the process takes at most 20 ms of CPU in half a second.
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
    printf '%.2f\n' "$(echo "$at - $since" | bc)"
}
snap() { sleep "${2:-0.6}"; import -window root "$out/$prefix-$1.png"; echo "shot $1"; }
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
# Without a window manager nothing moves the keyboard focus when a window opens or a panel
# closes: keys reach the window they are meant for once it is given the focus.
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || true; }
# Keys as a player types them: the window given the focus, then real key events (a key sent
# to a window that lacks the focus can be lost).
key_to() {
    local w=$1
    shift
    focus "$w"
    xdotool key "$@"
}
# One key COUNT times into WINDOW, DELAY seconds apart: key_times WINDOW KEY COUNT [DELAY].
key_times() {
    for _ in $(seq 1 "$3"); do
        key_to "$1" "$2"
        sleep "${4:-0.15}"
    done
}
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
# Opens a game from the list by its name, through the search field and a double click on the
# one row left; sets $play to the play window.
open_game() {
    click "$list" 950 106
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
    sleep 0.8
    xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
    # The name then " [": a game whose name begins another's is not taken for it.
    play=$(window "Tilvora: $1 \[")
    # With a width and height: the play window (which opens at the screen's size) set to them, so
    # that a script's coordinates hold.
    if [ -n "${2:-}" ]; then
        xdotool windowmove "$play" 0 0
        xdotool windowsize "$play" "$2" "$3"
    fi
    focus "$play"
    sleep 1.5
}
# Back to the list with Ctrl+W; a game in progress may ask first, and Return answers it. Scripts
# that close another way define their own.
close_game() {
    key_to "$play" ctrl+w
    sleep 1
    # A game in progress may ask first: Return answers it.
    xdotool search --onlyvisible --name "Tilvora: " >/dev/null 2>&1 && xdotool key Return && sleep 1
    list=$(window "Tilvora \[Ann\]")
    sleep 0.8
}
# Select with the number typed, then Play; a click on the felt (780, 600 of an 800 x 640 play
# window, or the point given) gives the play window the keyboard back.
select_deal() {
    click "$play" 620 50
    sleep 0.8
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
    xdotool key Return
    sleep 1
    click "$play" "${2:-780}" "${3:-600}"
}
# A drag in the play window from (x1, y1) to (x2, y2) by way of the middle.
drag() {
    xdotool mousemove --window "$play" "$1" "$2" mousedown 1
    sleep 0.2
    xdotool mousemove --window "$play" $((($1 + $3) / 2)) $((($2 + $4) / 2))
    sleep 0.2
    xdotool mousemove --window "$play" "$3" "$4"
    sleep 0.2
    xdotool mouseup 1
}
# The victory dialog's OK button, at its lower right corner.
victory_ok() {
    local dialog w h
    dialog=$(window "Victory")
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    w=$WIDTH
    h=$HEIGHT
    click "$dialog" $((w - 62)) $((h - 28))
    sleep 1
}
# Quit from the toolbar: a key sent to the window is lost when it has no keyboard focus, as
# after a restart without a window manager.
quit() {
    click "$list" 1174 50
    wait "$pid" || true
    pid=""
}
# Quit from the Tilvora menu of the play window, the deal under way going into the autosave;
# false when the program still runs ten seconds later.
quit_from_menu() {
    click "$play" 30 8
    sleep 0.5
    xdotool key Up Return
    for _ in $(seq 1 40); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.25
    done
    return 1
}
# Preferences > Tile Size > the size $2 rows below Automatic. The Tile Size item's row in the
# Preferences menu is $1 (the menus of the families differ); the submenu opens beside it with
# Automatic level with it and the sizes 22 pixels apart.
tile_size() {
    click "$play" 202 8
    sleep 0.6
    xdotool mousemove --window "$play" 215 "$1"
    sleep 0.8
    xdotool mousemove --window "$play" 350 "$1"
    sleep 0.5
    xdotool mousemove --window "$play" 350 $(($1 + 22 * $2)) click 1
    sleep 1.5
}
# Stones: "x y" of the first marker a right click put up, from the field's change between
# $work/before.png and $work/after.png: the top left of the topmost changed tile, a little inside;
# nothing when none changed. The field starts $field_top pixels down the screen.
first_marker() {
    convert "$work/before.png" "$work/after.png" -compose difference -composite \
        -crop "1280x$((900 - field_top - 40))+0+$field_top" +repage -colorspace gray -threshold 8% \
        -depth 8 gray:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
width, top = 1280, int(sys.argv[1])
for i, v in enumerate(data):
    if v:
        print(i % width + 12, i // width + top + 16)
        break
' "$field_top"
}
