#!/bin/bash
# A start and an exit in the real program under Xvfb: a start over a running lock left behind
# (empty, then random bytes) shows the name window; a start while another process holds the
# lock says so and ends; tilvora --help; Ctrl+Q during the splash quits without the Help Center;
# Web Site with an opener that fails (xdg-open installed, no browser) gives the address; and the
# X server killed under a game in progress: the program ends without a sanitizer report, and on a
# new server the game comes back from its autosave.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/start-and-exit.sh [build folder] [output folder]
set -euo pipefail
prefix=start-and-exit
source "$(dirname "$0")/program.sh"
fail() { echo "$*" >&2; exit 1; }
lock="$XDG_CONFIG_HOME/Tilvora/running.lock"
mkdir -p "$XDG_CONFIG_HOME/Tilvora"
ended() { # pid, seconds: true when the process ends within them
    for _ in $(seq 1 $(($2 * 4))); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.25
    done
    return 1
}

# A lock left behind by a start that never wrote it: the next start runs.
: >"$lock"
open_list first
snap empty-lock-list 0.5
quit
head -c 64 /dev/urandom >"$lock"
open_list
snap random-lock-list 0.5
quit

# A live process that holds the lock and does not answer: the start says so and ends.
# The subshell becomes the sleep, which holds the lock until it is ended.
(flock -n 9 && exec sleep 30) 9>>"$lock" &
holder=$!
sleep 0.5
started=$SECONDS
"$program" >"$home/held.txt" 2>&1 || true
echo "start under a held lock ended after $((SECONDS - started)) s: $(grep -o 'already running.*' "$home/held.txt")"
kill "$holder"
wait "$holder" 2>/dev/null || true

"$program" --help >"$out/$prefix-help.txt"
echo "--help ended with $?"

# Ctrl+Q while the splash stands: the program ends once the splash has gone, no Help Center.
start
splash=$(window "^Tilvora$")
snap splash 0.2
key_to "$splash" ctrl+q
ended "$pid" 20 || fail "Ctrl+Q during the splash did not quit"
xdotool search --onlyvisible --name "Help Center" >/dev/null 2>&1 && fail "the Help Center came"
echo "Ctrl+Q during the splash: the program ended"
pid=""

# An opener that is there but fails, as xdg-open does without a browser.
mkdir -p "$home/bin"
printf '#!/bin/sh\necho "xdg-open: no method available for opening $1" >&2\nexit 3\n' >"$home/bin/xdg-open"
chmod +x "$home/bin/xdg-open"
PATH="$home/bin:$PATH" open_list
click "$list" 213 8
sleep 0.4
xdotool key Down Down Down Return
snap website-failing-opener 1.5
xdotool key Return
sleep 0.5
quit

# The X server killed under a game in progress, then a new server and a start: the game is back.
"$build/tools-bin/tilvora_dump" --game Standard --deal 7 --winnable --save "$home/game.vozk" --leave 30 >/dev/null
open_list
"$program" "$home/game.vozk" >>"$home/log.txt" 2>&1
play=$(window "Tilvora: Standard")
snap game-before-loss 1.5
kill "$xvfb"
ended "$pid" 20 || fail "the program outlived its display"
wait "$pid" && status=0 || status=$?
pid=""
echo "the program ended with status $status after its display went"
grep -q "Sanitizer" "$home/log.txt" && fail "a sanitizer report at the lost display"
ls "$XDG_DATA_HOME/Tilvora/Ann/"
Xvfb "$display" -screen 0 "${screen:-1280x900x24}" -ardelay 30000 -arinterval 30000 >/dev/null 2>&1 &
xvfb=$!
sleep 1
open_list
open_game "Standard"
snap game-after-loss 1
close_game
quit
grep -v 'XDG_RUNTIME_DIR\|audio device\|PulseAudio' "$home/log.txt" | tail -20 || true
