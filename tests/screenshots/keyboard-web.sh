#!/bin/bash
# The list and the help window from the keyboard, and the web commands without a browser, in
# the real program under Xvfb: the list has the keyboard at start (typing finds a game by name,
# Return plays it), a search opens every group that holds a match, the help window closes with
# Esc and Ctrl+W, Web Site says that no browser could be opened, and the Players page's name
# field takes no more than is kept.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/keyboard-web.sh [build folder] [output folder]
set -euo pipefail
prefix=keyboard-web
source "$(dirname "$0")/program.sh"

open_list first
# No click: the keys go to the list as it opened.
focus "$list"
xdotool type --delay 60 "sea w"
snap typed 1
xdotool key Return
play=$(window "Tilvora: Sea Winds")
snap played 1.5
key_to "$play" ctrl+w
list=$(window "Tilvora \[Ann\]")
sleep 1
# "Solitaire" opened (closing "All Games"), then a search: every group holding a match opens.
click "$list" 90 152
sleep 0.5
click "$list" 90 232
sleep 0.5
click "$list" 950 106
xdotool type --delay 60 "breeze"
snap search 1
xdotool key ctrl+a BackSpace
snap search-cleared 1
# The help window: F1 would be the menu's; open it from the Help menu by its shortcut-free item.
