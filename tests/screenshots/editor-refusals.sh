#!/bin/bash
# What the layout editor refuses and why, in the real program under Xvfb with a fresh home, driven
# with xdotool as a player would: a key=value text whose "NumTiles" misses its lines and a layout
# with a tile half over another are imported and opened and refused with the reason; 147 imported
# tiles are refused before the panel; a name typed with a slash says why it cannot be saved; 146
# tiles saved over a custom layout of 144 make it a big layout in the list at once, where big
# layouts of the player's own stand under Custom Layouts.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/editor-refusals.sh [build folder] [output folder]
set -euo pipefail
prefix=editor-refusals
source "$(dirname "$0")/program.sh"

data="$XDG_DATA_HOME/Tilvora"
mkdir -p "$data"
python3 - "$data" <<'EOF'
import struct, sys
data = sys.argv[1]

def grid(n, columns):
    return [(i % columns, i // columns, 0) for i in range(n)]

def key_value(path, count, tiles):
    lines = ["NumTiles=%d" % count]
    lines += ["%02X=%04X%02X%02X" % (i, int(c * 2), int(r * 2), int(l)) for i, (c, r, l) in enumerate(tiles)]
    open(path, "w").write("\r\n".join(lines) + "\r\n")

# Records with empty lists: the editor reads the places only.
def layout(path, title, tiles):
    head = title.encode().ljust(64, b"\0") + struct.pack("<HHHH", 256, 0, len(tiles), 0)
    body = b"".join(struct.pack("<3d", *t) + struct.pack("<8i", *[-1] + [0] * 7) * 2 + b"\0" * 8
                    for t in tiles)
    open(path, "wb").write(head + body)

key_value(data + "/counted.txt", 2, grid(144, 18))
key_value(data + "/odd.txt", 147, grid(147, 21))
layout(data + "/halfover.layout", "Half Over", [(0, 0, 0), (2, 0, 0), (2.5, 0, 0), (5, 0, 0)])
layout(data + "/Grove.layout", "Grove", grid(144, 18))
layout(data + "/wide.layout", "Wide Field", grid(150, 15))
EOF

open_list first
# "All Games" closed, "Custom Layouts" opened: Grove and, a layout of more than 144 tiles of the
# player's own, Wide Field.
custom_group() {
    click "$list" 90 152
    sleep 0.5
    click "$list" 90 292
    snap "$1" 1
    click "$list" 90 292
    sleep 0.5
    click "$list" 90 152
    sleep 0.5
}
custom_group list-before

click "$list" 950 106
xdotool type --delay 40 "layout editor"
sleep 0.8
xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
play=$(window "VOZK Layout Editor")
xdotool windowmove "$play" 0 0
xdotool windowsize "$play" 1100 800
focus "$play"
sleep 1.2

# A file chosen in the panel that opens in the data folder; the message box answered with Return.
choose() {
    key_to "$play" "$1"
    sleep 1.2
    xdotool key ctrl+a
    xdotool type --delay 60 "$2"
    xdotool key Return
}
choose ctrl+i counted.txt
snap count-refused 1.2
xdotool key Return
choose ctrl+i halfover.layout
snap import-overlap-refused 1.2
xdotool key Return
choose ctrl+o halfover.layout
snap open-overlap-refused 1.2
xdotool key Return
sleep 0.5

# 147 tiles come in; Save asks the name first, then says why it will not save them.
choose ctrl+i odd.txt
snap odd-imported 1.2
key_to "$play" ctrl+s
sleep 1
xdotool key ctrl+a
xdotool type --delay 40 "Grove"
xdotool key Return
snap odd-refused 1.2
xdotool key Return
sleep 0.5
# One taken away with a right click (the tile at the lower right, column 20, row 6): 146.
xdotool mousemove --window "$play" $((293 + 27 * 20 + 13)) $((205 + 36 * 6 + 17)) click 3
snap even 0.8

# A name with a slash names a folder that is not there.
key_to "$play" ctrl+s
sleep 1.2
xdotool key ctrl+a
xdotool type --delay 40 "trees/Grove"
snap slash-typed 0.4
xdotool key Return
snap slash-refused 1.2
xdotool key Return
sleep 0.5

# Saved over Grove.layout, asked first.
key_to "$play" ctrl+s
sleep 1.2
xdotool key ctrl+a
xdotool type --delay 40 "Grove"
xdotool key Return
snap overwrite-asked 1.2
xdotool key Return
snap saved 1
size=$(stat -c %s "$data/Grove.layout")
echo "Grove.layout: $size bytes ($(((size - 72) / 96)) tiles)"

# Back in the list at once, Grove is a big layout of the player's own, still under Custom
# Layouts.
key_to "$play" ctrl+w
list=$(window "Tilvora \[Ann\]")
sleep 1
click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "Grove"
sleep 0.8
snap list-after 1
import -window root -crop 300x300+0+124 +repage -resize 200% "$out/$prefix-list-after-icons.png"
quit
grep -v 'XDG_RUNTIME_DIR\|No audio device' "$home/log.txt" | tail -20 || true
