#!/bin/bash
# The end of a deal in the real program under Xvfb, driven with xdotool as a player would:
# 1. Standard played with Find Match and Return until "There are no more moves", the program
#    ended with SIGTERM while the sheet is up, started again and Standard opened as the first
#    game of the run: the board is drawn under the stuck sheet.
# 2. Climb Mode on, Sea Towers level 1 one step short of its end (its climb autosave), won: in
#    the climb dialog Restart deals level 2 with its clock at 0, and level 1 is logged once.
# 3. Still in climb mode, Two Rivers and Easy Wall level 1 played with Hint and Return to their
#    end (won, or stuck and resigned): Restart in the climb dialog, or in the loss dialog, deals
#    level 2 with its clock at 0.
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/end-of-deal.sh [build folder] [output folder]
set -euo pipefail
prefix=end-of-deal
source "$(dirname "$0")/program.sh"
cmake --build "$build" --target tilvora_solitaire -j"$(nproc)" >/dev/null
tool="$build/tools-bin/tilvora_solitaire"
fail() { echo "$*" >&2; exit 1; }
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
title() { xdotool getwindowname "$1"; }

# Sea Towers board units to pixels of the 800 x 640 play window (as in seatowers.sh).
top=150
at() { awk -v c="$1" -v r="$2" -v t="$top" 'BEGIN { printf "%d %d", 170 + 27.06 * c + 13, t + 36.1 * r + 18 }'; }
pile() { at $(($1 + 2)) $(($2 + 2)); }
cell() { at 0 "$(awk -v e="$1" 'BEGIN { print 2.5 + 1.5 * e }')"; }
rclick() { xdotool mousemove --window "$play" $1 $2 click 3; sleep 0.4; }

# Level 1 of a Sea Towers climb (deal 1) one step before its end, and that step.
"$tool" solve seatowers 1 "$home/towers-won.vozk" >/dev/null
read -r _ _ _ kind a b c _ < <("$tool" rewind "$home/towers-won.vozk" 1 "$home/towers.vozkc")

open_list first

# 1. Standard until no move is left: Find Match, then Return takes the pair it shows. A deal won
#    on the way goes on with the victory dialog's Next.
open_game "Standard" 1000 760
for _ in $(seq 1 400); do
    shown "No More Moves" && break
    if shown "Victory"; then
        click "$(window Victory)" 268 571
        sleep 1.5
        continue
    fi
    key_to "$play" ctrl+h
    sleep 0.25
    shown "No More Moves" && break
    key_to "$play" Return
    sleep 0.35
done
window "No More Moves" >/dev/null || fail "Standard never got stuck"
snap standard-stuck 1
kill -TERM "$pid"
wait "$pid" || true
pid=""
ls "$home/data/Tilvora/Ann/"

# Started again: Standard is the first game of the run.
open_list
open_game "Standard"
window "No More Moves" >/dev/null || fail "the stuck sheet did not come back"
snap standard-resumed-stuck 1.5
sheet=$(window "No More Moves")
# Resign on the sheet, then OK on the loss dialog: back to the list.
click "$sheet" 391 86
sleep 1
snap standard-resigned 0.8
window "Loss" >/dev/null || fail "no loss dialog after Resign"
xdotool key Return
list=$(window "Tilvora \[Ann\]")
sleep 1

# 2. Climb mode, Sea Towers level 1 from its climb autosave, won with its last step.
click "$list" 360 50
snap climb-mode-on 0.8
cp "$home/towers.vozkc" "$home/data/Tilvora/Ann/seatowers.vozkc"
open_game "Sea Towers" 800 640
echo "climb game: $(title "$play")"
snap towers-level1-near-won 1
if [ "$kind" = 3 ]; then rclick $(cell "$a"); else rclick $(pile "$b" "$c"); fi
dialog=$(window "Victory") || fail "no climb dialog"
snap towers-level1-won 1.5
# Restart in the climb dialog: level 1 has its result, so level 2 is dealt, its clock at 0.
click "$dialog" 164 531
sleep 2
echo "after Restart: $(title "$play")"
snap towers-after-restart 0.5
sleep 3
snap towers-after-restart-3s 0.2
found=$(find "$home" -name "seatowers.climb" | head -1)
echo "climb log:"
cat "$found" 2>/dev/null || echo "NONE"
[ "$(grep -c ',W,' "$found")" = 1 ] || fail "level 1 is not logged once"
key_to "$play" ctrl+w
sleep 1
list=$(window "Tilvora \[Ann\]")
sleep 0.8

# 3. A puzzle's climb level to its end with Hint and Return, then Restart in its end dialog.
climb_restart() {
    local name=$1 key=$2 shot=$3 dialog=""
    open_game "$name" 800 640
    for _ in $(seq 1 200); do
        if shown "No More Moves"; then
            click "$(window "No More Moves")" 391 86
            sleep 1
        fi
        dialog=$(xdotool search --onlyvisible --name "^(Victory|Loss)$" 2>/dev/null | head -1) || true
        [ -n "$dialog" ] && break
        key_to "$play" ctrl+h
        sleep 0.25
        key_to "$play" Return
        sleep 0.35
    done
    [ -n "$dialog" ] || fail "$name did not come to its end"
    echo "$name ended: $(title "$dialog")"
    snap "$shot-level1-ended" 1
    click "$dialog" 164 531
    sleep 2
    echo "after Restart: $(title "$play")"
    snap "$shot-after-restart" 0.3
    found=$(find "$home" -name "$key.climb" | head -1)
    echo "climb log of $name:"
    cat "$found" 2>/dev/null || echo "NONE"
    key_to "$play" ctrl+w
    sleep 1
    xdotool search --onlyvisible --name "Tilvora: " >/dev/null 2>&1 && xdotool key Return && sleep 1
    list=$(window "Tilvora \[Ann\]")
    sleep 0.8
}
climb_restart "Two Rivers" tworivers rivers
climb_restart "Easy Wall" easywall wall
open_game "Sea Towers" 800 640
quit_from_menu || fail "the program did not quit"
pid=""
if grep -q "AddressSanitizer\|runtime error" "$home/log.txt"; then
    fail "sanitizer report in the log"
fi
