#!/bin/bash
# Files that are not files, and a log-out during an alert, in the real program under Xvfb with a
# fresh home. First run: FIFOs stand where the preferences, the running lock, a layout, a tile
# set and Ann's Standard results log go; the program starts all the same, says what stands
# there, and SIGTERM ends it while the results log's alert is up. Second run: a link stands where
# Sea Winds' results log goes; a deal given up brings the alert, SIGTERM during it ends the
# program with the preferences written.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/fifo-readers-sigterm.sh [build folder] [output folder]
set -euo pipefail
prefix=fifo-sigterm
source "$(dirname "$0")/program.sh"

config="$XDG_CONFIG_HOME/Tilvora"
data="$XDG_DATA_HOME/Tilvora"
mkdir -p "$config" "$data/Ann"
mkfifo "$config/preferences.cbor" "$config/running.lock" "$data/fifo.layout" "$data/fifo.tiles" \
    "$data/Ann/Standard.log"

# Ends within ten seconds of SIGTERM, or the script fails.
term_and_wait() {
    kill -TERM "$pid"
    for _ in $(seq 1 40); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" || true
            pid=""
            echo "SIGTERM ended the program"
            return 0
        fi
        sleep 0.25
    done
    echo "the program still runs 10 s after SIGTERM" >&2
    return 1
}

start
window "Tilvora" >/dev/null
snap settings-fifo 1.5
xdotool key Return
sleep 1
xdotool key ctrl+a
xdotool type --delay 40 "Ann"
xdotool key Return
center=$(window "Help Center")
sleep 0.3
click "$center" 540 320
list=$(window "Tilvora \[Ann\]")
xdotool windowmove "$list" 0 0
xdotool windowsize "$list" 1200 820
snap list 1
click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "Standard"
sleep 0.8
xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
sleep 3
snap log-fifo 0.5
term_and_wait
grep -i "fifo\|running.lock" "$home/log.txt" || true
if grep -q "cannot write into its settings folder" "$home/log.txt"; then
    echo "the running lock as a FIFO still blames the settings folder" >&2
    exit 1
fi
rm -f "$config/preferences.cbor" "$config/running.lock" "$data/Ann/Standard.log"

# Second run: SIGTERM while the alert of a results log that is a link is up.
ln -s "$home/nowhere/seawinds.log" "$data/Ann/seawinds.log"
open_list first
open_game "Sea Winds" 1280 900
drag 435 680 367 660
sleep 1
click "$play" 405 50
sleep 1.5
snap log-link-alert 0.5
term_and_wait
ls -l "$config" "$data/Ann"
test -s "$config/preferences.cbor" && echo "the preferences were written"
echo "Screenshots in $out:"
ls -1 "$out"/$prefix-*.png
