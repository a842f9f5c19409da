#!/bin/bash
# A second start at awkward moments in the real program under Xvfb, driven with xdotool as a
# player would: during the first player's name window (its file opens once the list is up), while
# the Small Stones stuck sheet is up (the sheet stays on top and answers, the file opens after it,
# once however often it came), the keyboard after the sheet's Undo, damaged files handed over one
# after another (each message stays on top), and a second start while a dialog is up over the
# list (the dialog stays on top).
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/second-start.sh [build folder] [output folder]
set -euo pipefail
prefix=second-start
source "$(dirname "$0")/program.sh"
work="$home/work"
mkdir -p "$work"
cp "$here/tests/fixtures/solitaire/won/seatowers.vozk" "$home/towers.vozk"

field_top=84
grab() { import -window root "$work/$1.png"; }
second() {
    local started=$SECONDS
    "$program" "$@" >>"$home/log.txt" 2>&1
    echo "second start ended after $((SECONDS - started)) s"
}
fail() { echo "$*" >&2; exit 1; }
# The Stones game's status bar, cut from a screen grab: its text says the score and the moves.
status() { import -window root -crop 400x22+0+878 "$out/$prefix-$1-status.png"; }
# Places stones until the stuck sheet comes up.
play_until_stuck() {
    local x y
    for _ in $(seq 1 120); do
        grab before
        xdotool mousemove 4 $((field_top + 4)) click 3
        sleep 0.5
        grab after
        read -r x y < <(first_marker) || break
        xdotool mousemove "$x" "$y" click 1
        sleep 0.6
        xdotool search --onlyvisible --name "No More Moves" >/dev/null 2>&1 && return 0
    done
    sleep 1
    xdotool search --onlyvisible --name "No More Moves" >/dev/null 2>&1
}
sheet_undo() {
    local sheet
    sheet=$(window "No More Moves")
    click "$sheet" 60 86
}

# The first start, at the first player's name window; a second start with a file meanwhile.
start
window "Tilvora" >/dev/null
sleep 1
snap name-window 0.3
second "$home/towers.vozk"
xdotool key ctrl+a
xdotool type --delay 40 "Ann"
xdotool key Return
center=$(window "Help Center")
snap help-center 0.5
click "$center" 540 320
window "Tilvora: Sea Towers" >/dev/null || fail "the file of the second start did not open"
snap file-opened-after-name 1.5
play=$(window "Tilvora: Sea Towers")
key_to "$play" ctrl+w
list=$(window "Tilvora \[Ann\]")
xdotool windowmove "$list" 0 0
xdotool windowsize "$list" 1200 820
sleep 0.8

# Small Stones played until stuck; Undo on the sheet, then keys with no click between: the
# keyboard is back with the play window.
open_game "Small Stones"
play_until_stuck || { snap never-stuck 0; fail "Small Stones never got stuck"; }
snap stuck 0.8
status stuck
sheet_undo
sleep 1
snap undone 0.3
status undone
xdotool key ctrl+z
sleep 0.8
status ctrl-z
snap ctrl-z 0.3

# Stuck again; a second start with a file, twice more with the same file while it waits: the sheet
# stays on top of the play window and its Undo answers; the file opens after it, once.
play_until_stuck || fail "Small Stones did not get stuck again"
snap stuck-again 0.8
second "$home/towers.vozk"
snap handed-over 1
second "$home/towers.vozk" "$home/towers.vozk"
snap handed-over-twice-more 1
status before-undo
sheet_undo
snap sheet-undo-answered 0.2
window "Tilvora: Sea Towers" >/dev/null || fail "the handed-over file did not open after the sheet"
snap towers-after-sheet 1.5
play=$(window "Tilvora: Sea Towers")

# Damaged files handed over one after another: the message about the first stays on top while
# the next comes; then one message about the next.
head -c 100 /dev/zero >"$home/zeros.vozk"
: >"$home/empty.vozk"
second "$home/zeros.vozk"
snap message-first 1.5
second "$home/empty.vozk"
snap message-first-after-next 1.5
xdotool key Return
snap message-next 1.5
xdotool key Return
sleep 0.8
key_to "$play" ctrl+w
list=$(window "Tilvora \[Ann\]")
sleep 0.8

# A dialog over the list (Preferences); a second start with no file: the dialog stays on top.
click "$list" 30 8
sleep 0.5
snap list-menu 0.3
xdotool key Escape
key_to "$list" ctrl+comma
prefs=$(window "Preferences") || fail "no preferences dialog"
snap preferences 0.8
second
snap preferences-after-second-start 1
# Its Cancel button.
xdotool mousemove 767 528 click 1
sleep 0.8
snap preferences-closed 0.5
quit
if grep -q "AddressSanitizer\|runtime error" "$home/log.txt"; then
    fail "sanitizer report in the log"
fi
