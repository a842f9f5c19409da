#!/bin/bash
# The real program under Xvfb with a fresh home, driven with xdotool as a player would:
# 1. Preferences: General (ask before resigning, 9 games in "Most Played"), Interface (no dates),
#    Graphics (deals animated), Background (solid colour), Audio (no sounds) and a Location
#    typed on Players, then Add… "Bob" and OK; back to Ann, the sheet shows her edits kept.
# 2. Standard, Four Rivers and Pyramid of Wild Dragons in turn opened, a player ("Cy", "Dee",
#    "Eve") added from Preferences during the game, the game closed: the new player's Favorites
#    page lists that game with the other family heads.
# 3. Ann's RudUdize Klondike, Standard and Four Rivers in turn: hints, saved to a file, more hints;
#    the file handed over by a second start asks "Do you want to resign the current game?" (No
#    keeps the game), and Open… asks again (Yes: the loss goes into the results log, the file's
#    game is shown).
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/players-and-files.sh [build folder] [output folder]
set -euo pipefail
prefix=players-files
source "$(dirname "$0")/program.sh"

# Tab x positions of the preferences sheet, in the sheet's window.
tab() {
    case $1 in
    general) click "$prefs" 49 27 ;; interface) click "$prefs" 124 27 ;;
    graphics) click "$prefs" 202 27 ;; background) click "$prefs" 288 27 ;;
    audio) click "$prefs" 366 27 ;; players) click "$prefs" 429 27 ;;
    favorites) click "$prefs" 503 27 ;;
    esac
    sleep 0.4
}
open_preferences() {
    focus "$1"
    xdotool key ctrl+comma
    prefs=$(window "^Preferences$")
    sleep 0.5
}
add_player() {
    tab players
    click "$prefs" 71 250
    sleep 1
    xdotool type --delay 40 "$1"
    xdotool key Return
    sleep 1.5
}
ok() { click "$prefs" 565 444; sleep 1; }
crop() { convert "$out/$prefix-$1.png" -crop 620x470+"$2"+"$3" +repage "$out/$prefix-$1.png"; }

open_list first
open_preferences "$list"
eval "$(xdotool getwindowgeometry --shell "$prefs")"
px=$X py=$Y
tab general
click "$prefs" 39 93            # Ask before resigning
click "$prefs" 230 150          # Games in "Most Played"
xdotool key ctrl+a
xdotool type "9"
tab interface
click "$prefs" 39 121           # Show the date of each result
tab graphics
click "$prefs" 39 213           # Animate deals
tab background
click "$prefs" 51 120           # Solid color
tab audio
click "$prefs" 39 65            # Play sounds
tab players
click "$prefs" 373 332          # Location
xdotool type --delay 30 "Lisbon"
snap 1-ann-edited
add_player Bob
snap 2-bob-added
ok
# Back to Ann through the Players page, then her pages again.
open_preferences "$list"
tab players
click "$prefs" 200 70
ok
open_preferences "$list"
for page in general interface graphics background audio players; do
    tab $page
    snap "3-ann-$page" 0.3
    crop "3-ann-$page" "$px" "$py"
done
click "$prefs" 477 444          # Cancel
sleep 0.5

# A player added from Preferences while the game is on screen, the game closed: the new
# player's Favorites page. added_during GAME PLAYER SHOT
added_during() {
    open_game "$1" 1000 700
    open_preferences "$play"
    add_player "$2"
    ok
    key_to "$play" ctrl+w
    sleep 1.5
    list=$(window "Tilvora \[$2\]")
    open_preferences "$list"
    tab favorites
    # Scrolled to the end of the list, where the tile-matching games stand.
    xdotool mousemove --window "$prefs" 300 200 click --repeat 12 --delay 50 5
    snap "$3" 0.5
    crop "$3" "$px" "$py"
    click "$prefs" 477 444
    sleep 0.5
    # Back to Ann from the list's player popup: typed into it.
    click "$list" 160 106
    sleep 0.5
    xdotool key Home Return
    sleep 1.5
    list=$(window "Tilvora \[Ann\]")
}
added_during "Standard" Cy 4-cy-favourites
added_during "Four Rivers" Dee 4-dee-favourites
added_during "Pyramid of Wild Dragons" Eve 4-eve-favourites

# One move of the game on screen: Ctrl+H, and in a matching game or a puzzle Return takes the
# hinted pair.
move() {
    key_to "$play" ctrl+h
    sleep 0.4
    if [ "$1" = pairs ]; then
        key_to "$play" Return
        sleep 0.6
    fi
}
# A game opened, played, saved to a file and played on; the file handed over by a second start
# (No keeps the game) and opened with Open… (Yes: the file's game, the loss in the results log).
# over_game NAME SHOT-PREFIX MOVE-KIND RESULTS-LOG
over_game() {
    local file="$home/$2-saved.vozk"
    open_game "$1" 1000 700
    for _ in 1 2 3; do move "$3"; done
    key_to "$play" ctrl+s
    sleep 1.2
    xdotool type --delay 40 "$file"
    xdotool key Return
    sleep 1
    test -s "$file" || { echo "Save wrote no file" >&2; exit 1; }
    click "$play" 900 650
    for _ in 1 2 3; do move "$3"; done
    snap "$2-5-game-in-progress" 0.5
    # A second start hands the file over.
    "$program" "$file" >>"$home/log.txt" 2>&1 &
    second=$!
    sleep 3
    snap "$2-6-handed-over-question"
    xdotool key Escape
    sleep 1
    snap "$2-7-no-keeps-the-game"
    wait "$second" || true
    click "$play" 900 650
    key_to "$play" ctrl+o
    sleep 1.5
    xdotool type --delay 40 "$file"
    xdotool key Return
    sleep 1.5
    snap "$2-8-open-question"
    xdotool key Return
    sleep 1.5
    snap "$2-9-yes-the-files-game"
    log=$(find "$home" -iname "$4" | head -1)
    echo "results log ${log#$home/}:"
    cat "$log" || echo "NO RESULTS LOG"
    key_to "$play" ctrl+w
    sleep 1
    list=$(window "Tilvora \[Ann\]")
}
over_game "RudUdize Klondike" klondike tiles klondike.log
over_game "Standard" standard pairs "Standard.log"
over_game "Four Rivers" fourrivers pairs fourrivers.log
quit
echo "Screenshots in $out:"
ls -1 "$out"/$prefix-*.png
