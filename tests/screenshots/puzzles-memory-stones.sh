#!/bin/bash
# The Pelmanism and Stones games in the real program under Xvfb with a fresh home, driven with
# xdotool as a player would. Each of the ten is opened from the game list. A Pelmanism game goes
# to deal 500000 through Select and is played pair by pair from that deal's dump (tilvora_dump)
# to its victory; Small Pelmanism keeps its pairs face up for half the game, then switches keep
# off in the options sheet. A Stones game is played with a right click, which marks the cells
# that take the current stone, and a click on a marked cell, until it is won or stuck (then
# resigned); Tiny Pebbles plays the pinned win of tests/fixtures/puzzle the same way.
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/puzzles-memory-stones.sh [build folder] [output folder]
set -euo pipefail
prefix=puzzles-memory-stones
source "$(dirname "$0")/program.sh"
cmake --build "$build" --target tilvora_dump -j"$(nproc)"
dump="$build/tools-bin/tilvora_dump"
work="$home/work"
mkdir -p "$work"

# The play field on the 1280 x 900 screen: below the menu and tool bars.
field_top=84
grab() { import -window root "$work/$1.png"; }
shown() { xdotool search --onlyvisible --name '.*' 2>/dev/null | wc -l; }

# Ends an end-of-game dialog with OK, back to the list.
close_end_dialog() {
    xdotool search --onlyvisible --name "Victory|Complete|Loss" >/dev/null 2>&1 || return 1
    xdotool key Return
    sleep 1
    return 0
}

# The bounding box "width height left top" of the face-down tiles of a screenshot.
backs_box() {
    convert "$work/$1.png" -crop "1280x$((900 - field_top))+0+$field_top" +repage -fuzz 8% -fill white \
        -opaque 'rgb(32,108,107)' -fuzz 0 -fill black +opaque white -format '%@\n' info: |
        sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/'
}

# Pelmanism: "x1 y1 x2 y2" a line, the screen centres of the pairs of the deal's dump in reading
# order, each tile with the next one of its class.
pairs_of() {
    local name=$1 columns=$2 rows=$3
    read -r w h left top < <(backs_box deal)
    "$dump" --game "$name" --deal 500000 | python3 -c '
import sys
columns, rows, w, h, left, top = (int(v) for v in sys.argv[1:7])
waiting = {}
for word in sys.stdin.read().split():
    if ":" not in word or word.startswith("#"):
        continue
    ident, face = word.split(":")
    if not ident.isdigit():
        continue
    kind = face[0] if face[0] in "FS" else face
    i = int(ident)
    if kind not in waiting:
        waiting[kind] = i
        continue
    pair = (waiting.pop(kind), i)
    centres = []
    for t in pair:
        c, r = t // rows, t % rows
        centres += [left + (c + 0.5) * w / columns, top + (r + 0.5) * h / rows]
    print(" ".join(str(int(v)) for v in centres))
' "$columns" "$rows" "$w" "$h" "$left" "$((top + field_top))"
}

# Preferences > Options…, the sheet's "Keep matched pairs face up" clicked, OK.
toggle_keep() {
    click "$play" 202 8
    sleep 0.5
    xdotool key Down Down Return
    sleep 0.8
    # The sheet is 400 wide, centred along the top of the play window.
    local left=$(($(xdotool getwindowgeometry --shell "$play" | sed -n 's/^WIDTH=//p') / 2 - 200))
    click "$play" $((left + 23)) 133
    sleep 0.3
    snap "$1" 0.2
    click "$play" $((left + 343)) 236
    sleep 0.8
}

play_pelmanism() {
    local name=$1 key=$2 columns=$3 rows=$4 keep=${5:-}
    open_game "$name"
    snap "$key-deal" 0.3
    # Deal 500000 through Select.
    click "$play" 620 50
    sleep 0.8
    xdotool key ctrl+a
    xdotool type --delay 40 "500000"
    xdotool key Return
    sleep 1.5
    grab deal
    mapfile -t pairs < <(pairs_of "$name" "$columns" "$rows")
    [ -n "$keep" ] && toggle_keep "$key-keep-on"
    echo "$name: ${#pairs[@]} pairs"
    local n=0 before
    before=$(shown)
    for pair in "${pairs[@]}"; do
        read -r x1 y1 x2 y2 <<<"$pair"
        xdotool mousemove "$x1" "$y1" click 1
        sleep 0.25
        [ "$n" -eq 0 ] && snap "$key-first-turned" 0.3
        xdotool mousemove "$x2" "$y2" click 1
        sleep 0.3
        [ "$n" -eq 0 ] && snap "$key-pair-found" 0.3
        n=$((n + 1))
        [ "$n" -eq "${#pairs[@]}" ] && snap "$key-last-pair-found" 0.3
        # The next click takes the pair (quick is off, so it turns nothing else).
        xdotool mousemove "$x1" "$y1" click 1
        sleep 0.25
        [ "$n" -eq 1 ] && snap "$key-pair-taken" 0.3
        if [ "$n" -eq $((${#pairs[@]} / 2)) ]; then
            snap "$key-half" 0.3
            # Keep switched off again: the pairs taken so far leave the board at once.
            if [ -n "$keep" ]; then
                toggle_keep "$key-keep-off"
                snap "$key-kept-pairs-gone" 0.3
            fi
        fi
    done
    snap "$key-victory" 1.2
    close_end_dialog || { echo "$name: no victory dialog" >&2; exit 1; }
    snap "$key-back-to-list" 0.5
}

open_list first

play_stones() {
    local name=$1 key=$2
    open_game "$name"
    snap "$key-deal" 0.3
    local n before x y
    before=$(shown)
    for n in $(seq 1 80); do
        grab before
        # The right click at the field's corner, beside every cell.
        xdotool mousemove 4 $((field_top + 4)) click 3
        sleep 0.5
        grab after
        [ "$n" -eq 1 ] && cp "$work/after.png" "$out/$prefix-$key-markers.png"
        read -r x y < <(first_marker) || break
        xdotool mousemove "$x" "$y" click 1
        sleep 0.5
        [ "$n" -eq 1 ] && snap "$key-placed" 0.2
        [ "$n" -eq 12 ] && snap "$key-twelve" 0.2
        [ "$(shown)" -gt "$before" ] && break
    done
    snap "$key-end" 1.2
    if ! close_end_dialog; then
        # The stuck sheet, without its Shuffle: Resign, then the loss dialog.
        sheet=$(window "No More Moves")
        click "$sheet" 391 86
        sleep 1
        snap "$key-loss" 0.5
        close_end_dialog || { echo "$name: no loss dialog" >&2; exit 1; }
    fi
    snap "$key-back-to-list" 0.5
}

# Stones: "left top width height" of the grid's cell outlines in a screen grab. The background
# has no red, the stones and outlines have: below the stock's rows comes a gap, then the grid
# (and after another gap the status bar).
grid_box() {
    convert "$work/$1.png" -crop "1280x$((900 - field_top - 40))+0+$field_top" +repage -channel R -separate \
        -threshold 25% -depth 8 gray:- | python3 -c '
import sys
data, width, top = sys.stdin.buffer.read(), 1280, int(sys.argv[1])
rows = [data[y * width:(y + 1) * width] for y in range(len(data) // width)]
lit = [any(r) for r in rows]
y = 0
while not lit[y]:
    y += 1
while lit[y]:
    y += 1
while not lit[y]:
    y += 1
first = last = y
# The dashed outlines leave short unlit runs between rows of empty cells: bridge those.
gap = 0
while y + 1 < len(lit) and gap <= 12:
    y += 1
    if lit[y]:
        last, gap = y, 0
    else:
        gap += 1
xs = [x for r in rows[first:last + 1] for x in range(width) if r[x]]
print(min(xs), first + top, max(xs) - min(xs) + 1, last - first + 1)
' "$field_top"
}

# Tiny Pebbles on the deal of the pinned win, each stone placed on the cell the win names after a
# right click has marked where it fits.
win_stones() {
    local name=$1 key=$2 columns=$3 rows=$4 steps=$5 deal x y left top width height n=0
    deal=$(sed -n 's/^deal //p' "$steps")
    open_game "$name"
    click "$play" 620 50
    sleep 0.8
    xdotool key ctrl+a
    xdotool type --delay 40 "$deal"
    xdotool key Return
    sleep 1.5
    grab deal
    cp "$work/deal.png" "$out/$prefix-$key-deal.png"
    read -r left top width height < <(grid_box deal)
    while read -r word _ _ column row; do
        [ "$word" = place ] || continue
        xdotool mousemove 4 $((field_top + 4)) click 3
        sleep 0.3
        n=$((n + 1))
        [ "$n" -eq 1 ] && snap "$key-markers" 0.2
        x=$((left + (2 * column + 1) * width / (2 * columns)))
        y=$((top + (2 * row + 1) * height / (2 * rows)))
        xdotool mousemove "$x" "$y" click 1
        sleep 0.4
        [ "$n" -eq 14 ] && snap "$key-half" 0.2
    done <"$steps"
    snap "$key-victory" 1.2
    close_end_dialog || { echo "$name: no victory dialog" >&2; exit 1; }
    snap "$key-back-to-list" 0.5
}

play_pelmanism "Pelmanism" pelmanism 12 6
play_pelmanism "Big Pelmanism" bigpelmanism 16 9
play_pelmanism "Small Pelmanism" smallpelmanism 9 4 keep
play_pelmanism "Pelmanism Pairs" pelmanismpairs 12 6
for game in "RudUdize Stones:stones" "Loose Stones:loosestones" "Free Stones:freestones" \
    "Throwing Stones:throwingstones" "Small Stones:smallstones"; do
    play_stones "${game%%:*}" "${game##*:}"
done
win_stones "Tiny Pebbles" tinypebbles 8 6 "$here/tests/fixtures/puzzle/tinypebbles_win.steps"

quit
