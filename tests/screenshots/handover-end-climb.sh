#!/bin/bash
# Files handed over by a second start at the awkward moments, in the real program under Xvfb,
# driven with xdotool as a player would who asks to be asked before resigning:
# 1. A Standard saved game whose pairs do not fit its deal, handed over while the list is up: the
#    refusal is said over the list, and no Standard window opens.
# 2. Sea Towers won from its fixture one step short; while Victory is up a Klondike saved game is
#    handed over; OK: the list comes back and the Klondike game opens from it.
# 3. Climb Mode on, a RudUdize Klondike climb game with moves; the Klondike file handed over asks
#    to resign it: No keeps the climb game (the title still says Climb Mode); handed over again,
#    Yes: the level goes into the climb history, climb mode goes, and the Klondike game left
#    earlier comes back outside climb mode and is asked about in its turn (Yes: the file's game).
# 4. The damaged Standard file handed over during that game: the message comes over the game,
#    which stays.
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/handover-end-climb.sh [build folder] [output folder]
set -euo pipefail
prefix=handover
source "$(dirname "$0")/program.sh"
cmake --build "$build" --target tilvora_solitaire tilvora_dump -j"$(nproc)" >/dev/null
tool="$build/tools-bin/tilvora_solitaire"
dump="$build/tools-bin/tilvora_dump"
fail() { echo "$*" >&2; exit 1; }
# A second start handing the file over; it ends once the running program has it.
second() { "$program" "$@" >>"$home/log.txt" 2>&1 || true; }
title() { xdotool getwindowname "$1"; }

# Sea Towers board units to pixels of the 800 x 640 play window (as in seatowers.sh).
top=150
at() { awk -v c="$1" -v r="$2" -v t="$top" 'BEGIN { printf "%d %d", 170 + 27.06 * c + 13, t + 36.1 * r + 18 }'; }
pile() { at $(($1 + 2)) $(($2 + 2)); }
cell() { at 0 "$(awk -v e="$1" 'BEGIN { print 2.5 + 1.5 * e }')"; }
rclick() { xdotool mousemove --window "$play" $1 $2 click 3; sleep 0.4; }

# The files: a Klondike game twenty steps before its end; Sea Towers one step short; a Standard
# game whose header names deal 8 over the pairs of deal 7.
"$tool" rewind "$here/tests/fixtures/solitaire/won/klondike.vozk" 20 "$home/klondike.vozk" >/dev/null
read -r _ _ _ kind a b c _ < <("$tool" rewind "$here/tests/fixtures/solitaire/won/seatowers.vozk" 1 "$home/towers.vozk")
(cd "$home" && "$dump" --game Standard --deal 7 --winnable --save "$home/standard7.vozk")
python3 - "$home/standard7.vozk" "$home/standard.vozk" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
data[64:68] = struct.pack("<I", 8)
open(sys.argv[2], "wb").write(data)
PY

open_list first
# Preferences > General: ask before resigning.
focus "$list"
xdotool key ctrl+comma
prefs=$(window "^Preferences$")
sleep 0.5
click "$prefs" 49 27
sleep 0.4
click "$prefs" 39 93
snap ask-before-resigning 0.3
click "$prefs" 565 444
sleep 1

# 1. Refused from the list.
second "$home/standard.vozk"
snap refused-over-list 1.5
xdotool key Return
sleep 0.8
xdotool search --onlyvisible --name "Tilvora: Standard" >/dev/null 2>&1 && fail "a Standard game opened"
snap list-after-refusal 0.3

# 2. Victory up, a file handed over, OK.
open_game "Sea Towers" 800 640
key_to "$play" ctrl+o
sleep 1.5
xdotool type --delay 20 "$home/towers.vozk"
xdotool key Return
snap towers-near-won 1.5
if [ "$kind" = 3 ]; then rclick $(cell "$a"); else rclick $(pile "$b" "$c"); fi
window "Victory" >/dev/null || fail "no victory dialog"
snap victory 1.5
second "$home/klondike.vozk"
snap victory-handed-over 1
victory_ok
play=$(window "Tilvora: RudUdize Klondike") || fail "the file handed over during Victory did not open"
xdotool windowmove "$play" 0 0
xdotool windowsize "$play" 800 640
snap klondike-after-ok 1.5
key_to "$play" ctrl+w
sleep 1
list=$(window "Tilvora \[Ann\]")

# 3. A climb game, the file handed over: No, then Yes.
click "$list" 360 50
snap climb-mode-on 0.8
open_game "RudUdize Klondike" 800 640
for _ in 1 2 3; do
    key_to "$play" ctrl+h
    sleep 0.5
done
echo "climb game: $(title "$play")"
snap climb-game 0.5
second "$home/klondike.vozk" &
handing=$!
sleep 3
snap climb-question 0.3
xdotool key Escape
sleep 1.2
echo "after No: $(title "$play")"
case "$(title "$play")" in *"Climb Mode"*) ;; *) fail "No did not keep the climb game" ;; esac
snap climb-no-keeps-it 0.3
wait "$handing" || true
second "$home/klondike.vozk" &
handing=$!
sleep 3
snap climb-question-again 0.3
xdotool key Return
sleep 3
snap normal-game-question 0.3
xdotool key Return
sleep 2
wait "$handing" || true
play=$(window "Tilvora: RudUdize Klondike") || fail "no Klondike window after Yes"
echo "after Yes: $(title "$play")"
case "$(title "$play")" in *"Climb Mode"*) fail "still in climb mode" ;; esac
snap yes-the-files-game 1
for log in klondike.climb klondike.log; do
    found=$(find "$home" -name "$log" | head -1)
    echo "results log $log:"
    cat "$found" 2>/dev/null || echo "NONE"
done
ls "$home/data/Tilvora/Ann/" || true

# 4. Refused over the game in play.
second "$home/standard.vozk"
snap refused-over-game 1.5
xdotool key Return
sleep 0.8
window "Tilvora: RudUdize Klondike" >/dev/null || fail "the game went with the refusal"
snap game-after-refusal 0.3
quit_from_menu || fail "the program did not quit"
pid=""
if grep -q "AddressSanitizer\|runtime error" "$home/log.txt"; then
    fail "sanitizer report in the log"
fi
echo "Screenshots in $out:"
ls -1 "$out"/$prefix-*.png
