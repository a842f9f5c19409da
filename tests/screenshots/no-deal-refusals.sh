#!/bin/bash
# Saved games whose number is no deal (0 and 2147483647), of one game of each family, in the real
# program under Xvfb, driven with xdotool as a player would:
# 1. Standard of deal 2147483647, RudUdize Klondike of deal 0 and Four Square of deal 2147483647,
#    each handed over by a second start while the list is up: each refusal names the deal number,
#    not a move, and no game opens.
# 2. An automatic save of Great Wall of deal 0: Great Wall opened from the list says that its
#    deal number is not one of the program's deals, and deals a new game.
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/no-deal-refusals.sh [build folder] [output folder]
set -euo pipefail
prefix=nodeal
source "$(dirname "$0")/program.sh"
fail() { echo "$*" >&2; exit 1; }
second() { "$program" "$@" >>"$home/log.txt" 2>&1 || true; }

# Headers without steps: the name, then the number, the clock, winnable, the step count, the
# cursor, the mark and the version.
mkdir -p "$home/files" "$XDG_DATA_HOME/Tilvora/Ann"
python3 - "$home/files" "$XDG_DATA_HOME/Tilvora/Ann" <<'PY'
import struct, sys
def write(path, game, number):
    header = game.encode().ljust(64, b"\0") + struct.pack("<7I", number, 0, 0, 0, 0, 0x564F5A4B, 1)
    open(path, "wb").write(header)
write(f"{sys.argv[1]}/standard.vozk", "Standard", 2147483647)
write(f"{sys.argv[1]}/klondike.vozk", "RudUdize Klondike", 0)
write(f"{sys.argv[1]}/foursquare.vozk", "Four Square", 2147483647)
write(f"{sys.argv[2]}/greatwall.vozk", "Great Wall", 0)
PY

open_list first

# 1. Handed over while the list is up.
for file in standard klondike foursquare; do
    second "$home/files/$file.vozk"
    snap "$file-refused" 1.5
    xdotool key Return
    sleep 0.8
    xdotool search --onlyvisible --name "Tilvora: " >/dev/null 2>&1 && fail "a game opened for $file"
done
snap list-after-refusals 0.3

# 2. The automatic save of Great Wall read on its start.
click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "Great Wall"
sleep 0.8
xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
snap greatwall-autosave-refused 2.5
xdotool key Return
play=$(window "Tilvora: Great Wall \[") || fail "Great Wall did not open"
xdotool windowmove "$play" 0 0
xdotool windowsize "$play" 800 640
snap greatwall-new-deal 1.5
quit_from_menu || fail "the program did not quit"
pid=""
if grep -q "AddressSanitizer\|runtime error" "$home/log.txt"; then
    fail "sanitizer report in the log"
fi
echo "Screenshots in $out:"
ls -1 "$out"/$prefix-*.png
