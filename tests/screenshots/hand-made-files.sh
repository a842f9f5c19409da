#!/bin/bash
# Files made by hand, in the real program under Xvfb with a fresh home, driven with xdotool as a
# player would: key=value imports that begin with a byte-order mark or put blanks around "=" come
# in; a count written in hexadecimal and a tile set twice are refused naming their line; the
# automatic save of a custom layout edited after its game was left is told as such, over the new
# deal; and a run without an audio device says so once, however many sounds it plays.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/hand-made-files.sh [build folder] [output folder]
set -euo pipefail
prefix=hand-made-files
source "$(dirname "$0")/program.sh"
dump="$build/tools-bin/tilvora_dump"
cmake --build "$build" --target tilvora_dump -j"$(nproc)" >/dev/null

data="$XDG_DATA_HOME/Tilvora"
mkdir -p "$data"
layouts() {
python3 - "$data" "$1" <<'EOF'
import struct, sys
data, columns = sys.argv[1], int(sys.argv[2])

def grid(n, columns):
    return [(i % columns, i // columns, 0) for i in range(n)]


def key_value(path, lines, start=b""):
    open(path, "wb").write(start + "\r\n".join(lines).encode() + b"\r\n")

def places(tiles):
    return ["%02X = %04X%02X%02X" % (i, int(c * 2), int(r * 2), int(l)) for i, (c, r, l) in enumerate(tiles)]

# Records with empty lists: the game reads the places only.
def layout(path, title, tiles):
    head = title.encode().ljust(64, b"\0") + struct.pack("<HHHH", 256, 0, len(tiles), 0)
    body = b"".join(struct.pack("<3d", *t) + struct.pack("<8i", *[-1] + [0] * 7) * 2 + b"\0" * 8
                    for t in tiles)
    open(path, "wb").write(head + body)

tiles = grid(144, 18)
key_value(data + "/marked.txt", ["NumTiles = 144"] + places(tiles), b"\xef\xbb\xbf")
key_value(data + "/hex.txt", ["NumTiles=0x90"] + places(tiles))
key_value(data + "/twice.txt", ["NumTiles=144"] + places(tiles) + ["05=00000000"])
layout(data + "/Grove.layout", "Grove", grid(144, columns) if columns == 18 else grid(136, columns))
EOF
}
layouts 18

open_list first
quit
# The automatic save of a Grove game half played, then Grove edited into another shape.
folder="$data/Ann"
mkdir -p "$folder"
"$dump" --game "Grove" --deal 5 --winnable --save "$folder/Grove.vozk" --leave 40
layouts 17
open_list
click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "Grove"
sleep 0.8
xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
snap edited-layout-autosave 2.5
xdotool key Return
play=$(window "Tilvora: Grove \[")
xdotool windowmove "$play" 0 0
xdotool windowsize "$play" 1000 760
snap new-deal-after 1
# A few blocked tiles clicked: each plays the error sound.
for x in 300 330 360 390 420 450; do
    click "$play" "$x" 300
    sleep 0.3
done
close_game

click "$list" 950 106
xdotool key ctrl+a
xdotool type --delay 40 "layout editor"
sleep 0.8
xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
play=$(window "Layout Editor")
xdotool windowmove "$play" 0 0
xdotool windowsize "$play" 1100 800
focus "$play"
sleep 1.2
choose() {
    key_to "$play" "$1"
    sleep 1.2
    xdotool key ctrl+a
    xdotool type --delay 60 "$2"
    xdotool key Return
}
choose ctrl+i marked.txt
snap marked-imported 1.2
choose ctrl+i hex.txt
snap hex-count-refused 1.2
xdotool key Return
choose ctrl+i twice.txt
snap tile-twice-refused 1.2
xdotool key Return
sleep 0.5
kill -TERM "$pid"
wait "$pid" || true
pid=""
told=$(grep -ci "audio device" "$home/log.txt" || true)
echo "lines about the audio device: $told"
grep -i "audio device" "$home/log.txt" | head -3
