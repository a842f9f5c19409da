#!/bin/bash
# The shipped layouts in the real program under Xvfb with a fresh home, driven with xdotool as a
# player would: the "Tile Matching" group opened, every layout found through the search field with
# its drawn preview (gathered into layouts-previews.png) and its deal, and every layout played to
# victory from a saved game that tilvora_dump wrote a few pairs before the end, along the
# generator's way (Windmill and Stone Bridge from ten and eight pairs, with shots on the way).
# Needs xdotool and ImageMagick (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/layouts.sh [build folder] [output folder]
set -euo pipefail
prefix=layouts
source "$(dirname "$0")/program.sh"
cmake --build "$build" --target tilvora_dump -j"$(nproc)" >/dev/null

mapfile -t titles < <(grep -h '^title ' "$here"/resources/layouts/*.table | cut -c7- | sort -f)

open_list first
# "All Games" closed, "Tile Matching" opened: every layout is a game of its own.
click "$list" 90 152
sleep 0.5
click "$list" 90 212
snap group 1
click "$list" 90 212
sleep 0.5
click "$list" 90 152
sleep 0.5

# Each layout found through the search field: its row shows the layout drawn in the preview box
# (cut out of the window).
mkdir -p "$home/previews" "$home/deals"
for i in "${!titles[@]}"; do
    click "$list" 950 106
    xdotool key ctrl+a
    xdotool type --delay 30 "${titles[$i]}"
    sleep 0.8
    click "$list" 120 172
    sleep 0.6
    import -window root -crop 388x212+800+124 +repage "$home/previews/$(printf %02d "$i").png"
done
montage "$home"/previews/*.png -tile 5x -geometry 388x212+4+4 -background '#404040' \
    "$out/$prefix-previews.png"
echo "shot previews"

# Each layout opened from the list as a player opens it, its first deal kept, and the window closed.
for i in "${!titles[@]}"; do
    open_game "${titles[$i]}"
    sleep 0.5
    import -window root "$out/$prefix-deal-$(printf %02d "$i").png"
    convert "$out/$prefix-deal-$(printf %02d "$i").png" -resize 50% "$home/deals/$(printf %02d "$i").png"
    click "$play" 1250 50
    list=$(window "Tilvora \[Ann\]")
    sleep 0.8
done
montage "$home"/deals/*.png -tile 5x -geometry 640x450+2+2 -background '#404040' "$out/$prefix-deals.png"
echo "shot deals"
click "$list" 950 106
xdotool key ctrl+a BackSpace
sleep 0.5

# Deals played to their victory: opened with Game > Open… in the list, the pairs left taken with
# Find Match and Return, the victory dialog, and OK back to the list. Shots only when named.
play_to_victory() { # title, deal, pairs left, file name, [shots]
    "$build/tools-bin/tilvora_dump" --game "$1" --deal "$2" --winnable --save "$home/$4.vozk" --leave "$3"
    click "$list" 82 8
    sleep 0.8
    click "$list" 110 141
    sleep 1.5
    xdotool type --delay 30 "$home/$4.vozk"
    xdotool key Return
    play=$(window "Tilvora: $1")
    [ -n "${5:-}" ] && snap "$4-opened" 1.5
    # A key sent while the window is still busy can be lost: Find Match and Return again until
    # the victory dialog is up.
    won() { xdotool search --onlyvisible --name "Victory" >/dev/null 2>&1; }
    for _ in $(seq 1 $((2 * $3 + 2))); do
        won && break
        key_to "$play" ctrl+h
        sleep 0.4
        key_to "$play" Return
        sleep 0.8
    done
    sleep 1
    won || { snap "$4-no-victory" 0; echo "$1: no victory" >&2; exit 1; }
    [ -n "${5:-}" ] && snap "$4-victory" 0.5
    victory_ok
    list=$(window "Tilvora \[Ann\]")
    if [ -n "${5:-}" ]; then
        # The list counts the win on the layout's row.
        click "$list" 950 106
        xdotool key ctrl+a
        xdotool type --delay 30 "$1"
        snap "$4-won-list" 1
        click "$list" 950 106
        xdotool key ctrl+a BackSpace
        sleep 0.5
    fi
}
play_to_victory "Windmill" 11 10 windmill shots
play_to_victory "Stone Bridge" 5 8 stonebridge shots
# Every other layout won from two pairs before the end of its deal 3; then the list, clicked
# down to the layouts' rows, shows a game and a win on each.
for i in "${!titles[@]}"; do
    case "${titles[$i]}" in Windmill | "Stone Bridge") continue ;; esac
    play_to_victory "${titles[$i]}" 3 2 "won$i"
    echo "won ${titles[$i]}"
done
click "$list" 90 152
sleep 0.5
click "$list" 90 212
snap all-won 1
quit
grep -v 'XDG_RUNTIME_DIR' "$home/log.txt" | tail -20 || true
