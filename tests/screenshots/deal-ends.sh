#!/bin/bash
# One deal from start to end in the real program under Xvfb, driven with xdotool as a player
# would: a pair shown by Find Match in "Standard" stays drawn chosen through two resizes; the
# Select sheet holds a typed 2147483647 at the last deal, and Next from there goes to deal 1; Small
# Stones played until stuck, the program ended with SIGTERM, its autosave's clock set to 2^31,
# then opened again: the board first, the stuck sheet over it, the clock held at its limit.
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/deal-ends.sh [build folder] [output folder]
set -euo pipefail
prefix=deal-ends
source "$(dirname "$0")/program.sh"
work="$home/work"
mkdir -p "$work"

field_top=84
grab() { import -window root "$work/$1.png"; }
fail() { echo "$*" >&2; exit 1; }
# Places stones until the stuck sheet comes up; a deal won instead goes on to the next deal with
# the victory dialog's Next button, a few times.
play_until_stuck() {
    local x y dialog
    for _ in 1 2 3 4; do
        for _ in $(seq 1 120); do
            grab before
            xdotool mousemove 4 $((field_top + 4)) click 3
            sleep 0.5
            grab after
            read -r x y < <(first_marker) || break
            xdotool mousemove "$x" "$y" click 1
            sleep 0.6
            xdotool search --onlyvisible --name "No More Moves" >/dev/null 2>&1 && return 0
            xdotool search --onlyvisible --name "Victory" >/dev/null 2>&1 && break
        done
        sleep 1
        xdotool search --onlyvisible --name "No More Moves" >/dev/null 2>&1 && return 0
        dialog=$(xdotool search --onlyvisible --name "Victory" 2>/dev/null | head -1) || return 1
        [ -n "$dialog" ] || return 1
        snap stones-won-instead 0.3
        click "$dialog" 268 571
        sleep 1.5
    done
    return 1
}

open_list first

# Find Match chooses a pair; each resize draws every tile again, the pair among them as chosen.
open_game "Standard" 1000 760
key_to "$play" ctrl+h
snap match-hint 0.8
xdotool windowsize "$play" 1240 880
snap match-hint-resized-larger 1.5
xdotool windowsize "$play" 900 680
snap match-hint-resized-smaller 1.5

# The last deal: 2147483647 typed into the Select sheet is held at 2147483646; Next wraps to 1.
xdotool windowsize "$play" 1000 760
sleep 0.8
select_deal 2147483647 990 700
snap select-last-deal 1
click "$play" 477 50
sleep 1
xdotool search --onlyvisible --name "Tilvora" >/dev/null 2>&1 && xdotool key Return
snap next-after-last 1.2
close_game

# Small Stones until stuck, then SIGTERM while the sheet is up.
open_game "Small Stones"
play_until_stuck || fail "Small Stones never got stuck"
snap stones-stuck 0.8
kill -TERM "$pid"
wait "$pid" || true
pid=""
save=$(find "$home" -iname '*stones*.vozk' | head -1)
[ -n "$save" ] || fail "no autosave of Small Stones"
# The clock field of the header (offset 72, little-endian) set to 2^31.
printf '\x00\x00\x00\x80' | dd of="$save" bs=1 seek=72 conv=notrunc status=none
open_list
open_game "Small Stones"
window "No More Moves" >/dev/null || fail "the stuck sheet did not come back"
snap stones-reopened-stuck 1
sheet=$(window "No More Moves")
eval "$(xdotool getwindowgeometry --shell "$sheet")"
echo "stuck sheet at x=$X y=$Y"
[ "$X" -ge 0 ] || fail "the stuck sheet hangs off the screen"
# Resign on the sheet: the loss dialog follows.
click "$sheet" 391 86
sleep 1
snap stones-resigned 1
window "Loss" >/dev/null || fail "no loss dialog after Resign"
xdotool key Return
sleep 1
snap back-to-list 0.8
quit
