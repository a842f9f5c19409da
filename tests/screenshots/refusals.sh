#!/bin/bash
# Refused files, a full disk and an unwritable or damaged config folder, in the real program:
# bad saved games handed over to a running Sea Towers (one, then several at once), one opened
# with Game > Open…, a won saved game opened again, Save As and the autosave on a full disk
# (a small tmpfs holds the data folder), then starts with a full config folder and with a
# damaged preferences file. Needs root for the tmpfs mounts.
# Usage: tests/screenshots/refusals.sh [build folder] [output folder]
set -euo pipefail
prefix=refusals
source "$(dirname "$0")/program.sh"
mounts=()
finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    pid=""
    for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || true; done
    cleanup
}
trap finish EXIT
tmpfs() { mkdir -p "$1" && mount -t tmpfs -o "size=$2" tmpfs "$1" && mounts+=("$1"); }
# Every last byte: blocks first, then the rest one byte at a time.
fill() {
    dd if=/dev/zero of="$1/filler" bs=16k 2>/dev/null || true
    dd if=/dev/zero of="$1/filler-end" bs=1 2>/dev/null || true
}
ok() { xdotool key Return; sleep 0.8; }
still_playing() {
    xdotool search --onlyvisible --name "Tilvora: Sea Towers" >/dev/null || { echo "the game is gone" >&2; exit 1; }
}

tmpfs "$home/data" 8m
bad="$home/bad"
mkdir -p "$bad/x.vozk"
: >"$bad/empty.vozk"
head -c 50 /dev/urandom >"$bad/short.vozk"
head -c 100 /dev/zero >"$bad/zeros.vozk"
mkfifo "$bad/fifo.vozk"

open_list first
open_game "Sea Towers"
xdotool windowmove "$play" 0 0
xdotool windowsize "$play" 900 700
sleep 1
key_to "$play" ctrl+h
snap deal 0.8

# One bad file from outside, then several at once: one message each time, the deal stays.
"$program" "$bad/zeros.vozk" >>"$home/log.txt" 2>&1
snap handed-one 1.5
ok
still_playing
"$program" "$bad/empty.vozk" "$bad/short.vozk" "$bad/x.vozk" "$bad/fifo.vozk" "$bad/moved.vozk" >>"$home/log.txt" 2>&1
snap handed-many 2
ok
still_playing

# Game > Open… on a file the game refuses, through the menu: after a message the keyboard focus
# is not the play window's under a bare X server.
click "$play" 82 8
sleep 0.5
click "$play" 110 142
sleep 1.5
xdotool type --delay 20 "$bad/short.vozk"
xdotool key Return
snap open-refused 1.5
ok
still_playing

# A won saved game, opened twice from outside: its end is shown, no victory, nothing recorded.
cp "$here/tests/fixtures/solitaire/won/seatowers.vozk" "$home/won.vozk"
for round in 1 2; do
    "$program" "$home/won.vozk" >>"$home/log.txt" 2>&1
    snap "won-again-$round" 2
    xdotool search --onlyvisible --name "Victory" >/dev/null 2>&1 && { echo "a victory dialog" >&2; exit 1; }
done
still_playing
key_to "$play" ctrl+w
list=$(window "Tilvora \[Ann\]")
quit

# The disk fills up (the data folder is a small tmpfs): Save As says nothing was written and the
# game stays; leaving it, the autosave cannot be written either and says so once.
start
center=$(window "Help Center")
click "$center" 540 320
list=$(window "Tilvora \[Ann\]")
open_game "Sea Towers"
key_to "$play" ctrl+h
sleep 0.5
fill "$home/data"
df -h "$home/data" | tail -1
key_to "$play" ctrl+s
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 20 "$home/data/Tilvora/Ann/full.vozk"
xdotool key Return
snap save-full 1.5
ok
still_playing
# The toolbar's Close: after the save panel the keyboard focus is not the play window's.
xdotool windowsize "$play" 1280 900
sleep 0.8
click "$play" 1250 50
snap leave-full 2
ok
list=$(window "Tilvora \[Ann\]")
snap left 1
quit

# A full config folder: the lock cannot be made; the program starts anyway and says so.
tmpfs "$home/fullconfig" 64k
fill "$home/fullconfig"
XDG_CONFIG_HOME="$home/fullconfig" "$program" >>"$home/log.txt" 2>&1 &
pid=$!
snap config-full 3
ok
snap config-full-next 1.5
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=""

# Damaged preferences: kept aside as ".bad", and said before the name window.
mkdir -p "$home/damaged/Tilvora"
echo "not a preferences file at all" >"$home/damaged/Tilvora/preferences.cbor"
XDG_CONFIG_HOME="$home/damaged" "$program" >>"$home/log.txt" 2>&1 &
pid=$!
snap damaged 3
ok
snap damaged-next 1.5
ls "$home/damaged/Tilvora"
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=""
echo "Screenshots in $out:"
ls -1 "$out"/refusals-*.png
