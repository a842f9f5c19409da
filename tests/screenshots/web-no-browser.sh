#!/bin/bash
# The web commands in the real program under Xvfb on a machine with no browser: the four web
# items of the Help menu, Game > Online High Scores and the View button of a game's Statistics
# each say that no browser could be opened and give the address (View over its dialog).
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/web-no-browser.sh [build folder] [output folder]
set -euo pipefail
prefix=web-no-browser
source "$(dirname "$0")/program.sh"

# A menu of the list opened by a click, its item reached by KEYS, the message shot as NAME and
# closed with Return.
menu_item() { # name, x of the menu title, keys...
    local name=$1 x=$2
    shift 2
    click "$list" "$x" 8
    sleep 0.4
    xdotool key "$@" Return
    snap "$name" 1
    xdotool key Return
    sleep 0.5
}

open_list first
menu_item help-website 213 Down Down Down
menu_item help-download 213 Down Down Down Down
menu_item help-newsletter 213 Up Up Up
menu_item help-forum 213 Up Up
menu_item online-high-scores 82 Up
# Game > Statistics of a game found through the search field, then its View.
click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "freecell"
sleep 0.5
click "$list" 120 172
click "$list" 82 8
click "$list" 116 95
window "Statistics" >/dev/null
sleep 1
xdotool mousemove 683 557 click 1
snap statistics-view 1
xdotool key Return
sleep 0.5
xdotool mousemove 887 661 click 1
sleep 0.5
quit
