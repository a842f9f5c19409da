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
# Help > Tilvora Help: the help window; Esc closes it, and Ctrl+W the next one.
click "$list" 213 8
sleep 0.4
xdotool key Down Down Return
help=$(window "Tilvora Help")
snap help 1
key_to "$help" Escape
snap help-escape 1
click "$list" 213 8
sleep 0.4
xdotool key Down Down Return
help=$(window "Tilvora Help")
key_to "$help" ctrl+w
snap help-ctrl-w 1
# Web Site from the toolbar, with no browser to open: the message gives the address.
click "$list" 193 50
snap website 1.2
xdotool key Return
sleep 0.5
# Preferences > Players: a name of 200 letters typed into the Name field stops at 63.
click "$list" 114 50
prefs=$(window "Preferences")
sleep 1
xdotool mousemove 719 111 click 1
snap players 1
# "0123456789" twenty times: the field stops at the 63rd character, "...789012".
xdotool mousemove 663 386 click 1
xdotool type --delay 4 "$(printf '0123456789%.0s' $(seq 1 20))"
snap name-typed 1
xdotool mousemove 855 528 click 1
sleep 1
# Opened again: the name kept is the one the field showed.
click "$list" 114 50
window "Preferences" >/dev/null
sleep 1
xdotool mousemove 719 111 click 1
xdotool mousemove 663 386 click 1
xdotool key End
snap name-kept 1
xdotool mousemove 767 528 click 1
sleep 0.5
quit
