#!/bin/bash
# Saved games handed over by a second start in the real program under Xvfb, driven with xdotool
# as a player would: into the layout editor after Standard was played (editing, with unsaved
# changes, and in test play: each time the file opens in its own game, the changed layout offered
# for saving first), a second start from another runtime folder and with none, and a second start
# while the running program is frozen (SIGSTOP), which says so in a window and ends with 1.
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/handover-editor-sessions.sh [build folder] [output folder]
set -euo pipefail
prefix=handover-editor
source "$(dirname "$0")/program.sh"
fixture="$here/tests/fixtures/editor/garden_crlf.lay"
dump="$build/tools-bin/tilvora_dump"
"$dump" --game Standard --deal 7 --winnable --save "$home/standard.vozk" --leave 30 >/dev/null
"$dump" --game Crab --deal 5 --winnable --save "$home/crab.vozk" --leave 20 >/dev/null

fail() { echo "$*" >&2; exit 1; }
second() {
    local started=$SECONDS status=0
    "$program" "$@" >>"$home/log.txt" 2>&1 || status=$?
    echo "second start ended with $status after $((SECONDS - started)) s"
    return "$status"
}
keys() { key_to "$@"; }
editor() {
    click "$list" 950 106
    xdotool key ctrl+a
    xdotool type --delay 40 "layout editor"
    sleep 0.8
    xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
    play=$(window "VOZK Layout Editor")
    xdotool windowmove "$play" 0 0
    xdotool windowsize "$play" 1100 800
    focus "$play"
    sleep 1.2
}
# Back to the list from the game a file opened in.
back_to_list() {
    keys "$play" ctrl+w
    sleep 1
    xdotool search --onlyvisible --name "Tilvora: " >/dev/null 2>&1 && xdotool key Return && sleep 1
    list=$(window "Tilvora \[Ann\]")
    sleep 0.8
}

open_list first
# Standard played and closed: its name is the last game's when the editor opens.
open_game "Standard"
back_to_list

# 1. The editor with nothing changed: the file opens in Standard at once.
editor
snap editing 0.3
second "$home/standard.vozk"
play=$(window "Tilvora: Standard") || fail "the file did not open from the editor"
snap editing-opened 1.5
back_to_list

# 2. A tile placed: the editor asks to save its layout first; No, and the file opens.
editor
xdotool mousemove --window "$play" 420 330 click 1
sleep 0.5
snap changed 0.3
second "$home/crab.vozk"
ask=$(window "Question") || fail "no question"
snap changed-asks 0.8
key_to "$ask" Escape
play=$(window "Tilvora: Crab") || fail "the file did not open after the question"
snap changed-opened 1.5
back_to_list

# 3. Test play of a saved layout: the file's game takes its place, and closing it is the list.
editor
keys "$play" ctrl+i
sleep 1.2
xdotool key ctrl+a
xdotool type --delay 40 "$fixture"
xdotool key Return
sleep 1
click "$play" 82 8
sleep 0.5
click "$play" 109 97
sleep 1.2
xdotool key Return
sleep 1
keys "$play" ctrl+t
play=$(window "Tilvora: Garden")
snap test-play 1.5
second "$home/standard.vozk"
play=$(window "Tilvora: Standard") || fail "the file did not open from the test play"
snap test-play-opened 1.5
back_to_list
snap test-play-closed 0.3

# 4. Second starts from another session: another runtime folder, and none.
mkdir -p "$home/other-run" && chmod 700 "$home/other-run"
XDG_RUNTIME_DIR="$home/other-run" second "$home/crab.vozk" || fail "not handed over from another runtime folder"
play=$(window "Tilvora: Crab") || fail "the file from another runtime folder did not open"
snap other-runtime-opened 1.5
back_to_list
env -u XDG_RUNTIME_DIR "$program" "$home/standard.vozk" >>"$home/log.txt" 2>&1 || fail "not handed over without a runtime folder"
play=$(window "Tilvora: Standard") || fail "the file from a start without a runtime folder did not open"
snap no-runtime-opened 1.5
back_to_list

# 5. The running program frozen: the second start says so in a window and ends with 1.
kill -STOP "$pid"
started=$SECONDS
"$program" "$home/crab.vozk" >>"$home/log.txt" 2>&1 &
frozen=$!
told=""
for _ in $(seq 1 80); do
    told=$(xdotool search --onlyvisible --pid "$frozen" 2>/dev/null | head -1) && [ -n "$told" ] && break
    sleep 0.25
done
[ -n "$told" ] || fail "the second start said nothing"
echo "the second start told after $((SECONDS - started)) s"
snap frozen-told 0.5
key_to "$told" Return
status=0
wait "$frozen" || status=$?
echo "frozen: the second start ended with $status"
[ "$status" != 0 ] || fail "the second start said it handed over to a frozen program"
kill -CONT "$pid"
sleep 1
snap thawed 0.5
quit
grep -n "does not answer" "$home/log.txt" || true
