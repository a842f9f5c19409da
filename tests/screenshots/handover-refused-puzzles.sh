#!/bin/bash
# Puzzle saved games whose steps do not fit their deal, handed over by a second start in the real
# program under Xvfb, driven with xdotool as a player would:
# 1. A Pelmanism file whose one pair takes a tile twice, handed over while the list is up: the
#    refusal is said over the list, no Pelmanism window opens and no Pelmanism autosave appears.
# 2. Great Wall in play; a Waterfall file of the same kind handed over: the refusal comes over the
#    Great Wall game, which stays, and no Waterfall window opens or autosave appears.
# 3. A sound Waterfall file of deal 7 without steps handed over then: the Waterfall game opens on
#    deal 7 in place of the Great Wall.
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/handover-refused-puzzles.sh [build folder] [output folder]
set -euo pipefail
prefix=refusedpuzzle
source "$(dirname "$0")/program.sh"
fail() { echo "$*" >&2; exit 1; }
second() { "$program" "$@" >>"$home/log.txt" 2>&1 || true; }
autosaves() { find "$home" -iname "*$1*.vozk" -not -path "$home/files/*" | head -1; }

# Saved games of deal 7 with one pair step of tile 0 with itself: the header is sound, the step
# is not. Beside them a Waterfall game of deal 7 without steps.
mkdir -p "$home/files"
python3 - "$home/files" <<'PY'
import struct, sys
for game, file in (("Pelmanism", "pelmanism.vozk"), ("Waterfall", "waterfall.vozk")):
    header = game.encode().ljust(64, b"\0") + struct.pack("<7I", 7, 0, 0, 1, 1, 0x564F5A4B, 1)
    open(f"{sys.argv[1]}/{file}", "wb").write(header + struct.pack("<3I", 1, 0, 0))
sound = b"Waterfall".ljust(64, b"\0") + struct.pack("<7I", 7, 0, 0, 0, 0, 0x564F5A4B, 1)
open(f"{sys.argv[1]}/waterfall-sound.vozk", "wb").write(sound)
PY

open_list first

# 1. Refused over the list.
second "$home/files/pelmanism.vozk"
snap pelmanism-refused-over-list 1.5
xdotool key Return
sleep 0.8
xdotool search --onlyvisible --name "Tilvora: Pelmanism" >/dev/null 2>&1 && fail "a Pelmanism game opened"
[ -z "$(autosaves pelmanism)" ] || fail "a Pelmanism autosave: $(autosaves pelmanism)"
snap list-after-refusal 0.3

# 2. Refused over a game of the same kind in play.
open_game "Great Wall" 800 640
snap great-wall 0.5
second "$home/files/waterfall.vozk"
snap waterfall-refused-over-wall 1.5
xdotool key Return
sleep 0.8
window "Tilvora: Great Wall" >/dev/null || fail "the Great Wall game went with the refusal"
xdotool search --onlyvisible --name "Tilvora: Waterfall" >/dev/null 2>&1 && fail "a Waterfall game opened"
[ -z "$(autosaves waterfall)" ] || fail "a Waterfall autosave: $(autosaves waterfall)"
snap wall-after-refusal 0.3

# 3. A sound file of the same game opens.
second "$home/files/waterfall-sound.vozk"
play=$(window "Tilvora: Waterfall") || fail "the sound Waterfall file did not open"
xdotool windowmove "$play" 0 0
xdotool windowsize "$play" 800 640
snap waterfall-sound-opens 1.5
quit_from_menu || fail "the program did not quit"
pid=""
if grep -q "AddressSanitizer\|runtime error" "$home/log.txt"; then
    fail "sanitizer report in the log"
fi
echo "Screenshots in $out:"
ls -1 "$out"/$prefix-*.png
