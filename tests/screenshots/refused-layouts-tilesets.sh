#!/bin/bash
# Layouts and tile sets that cannot be read, in the real program under Xvfb with a fresh home,
# driven with xdotool as a player would: a custom layout with a good header and short records is
# listed, and Play says it cannot be read while the list stays; a layout placed far off the
# board's start plays and is drawn in view; a damaged "Bright.tiles" handed over by a second start
# is refused with a message while the installed one stays.
# Needs xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
# Usage: tests/screenshots/refused-layouts-tilesets.sh [build folder] [output folder]
set -euo pipefail
prefix=refused
source "$(dirname "$0")/program.sh"

data="$XDG_DATA_HOME/Tilvora"
mkdir -p "$data"
standard="$build/share/tilvora/vozk.layout"
# Short: the header of Standard retitled, its records cut after the tenth.
python3 - "$standard" "$data" <<'EOF'
import struct, sys
src, data = sys.argv[1], sys.argv[2]
raw = open(src, 'rb').read()
def titled(title, body):
    head = bytearray(raw[:72])
    head[0:64] = title.encode().ljust(64, b'\0')
    struct.pack_into('<H', head, 66, 0)
    return bytes(head) + body
open(data + '/short.layout', 'wb').write(titled('Short Records', raw[72:72 + 96 * 10]))
# Far: every position moved 1024 columns and rows back.
body = bytearray(raw[72:])
for i in range(len(body) // 96):
    x, y, z = struct.unpack_from('<3d', body, 96 * i)
    struct.pack_into('<3d', body, 96 * i, x - 1024, y - 1024, z)
open(data + '/far.layout', 'wb').write(titled('Far Away', bytes(body)))
EOF
mkdir -p "$home/good" "$home/bad"
cp "$build/share/tilvora/tilesets/contrast.tiles" "$home/good/Bright.tiles"
head -c 1000000 "$home/good/Bright.tiles" >"$home/bad/Bright.tiles"

open_list first
click "$list" 950 106
xdotool type --delay 40 "Short Records"
sleep 0.8
snap short-listed 0.3
xdotool mousemove --window "$list" 120 172 click --repeat 2 --delay 80 1
snap short-refused 1.5
xdotool key Return
snap short-list-stays 0.8
open_game "Far Away"
snap far-away 1.2
# The good set installed from outside, then the damaged one of the same name refused.
"$program" "$home/good/Bright.tiles" >>"$home/log.txt" 2>&1 || true
snap bright-installed 1.5
"$program" "$home/bad/Bright.tiles" >>"$home/log.txt" 2>&1 || true
snap bright-refused 1.5
xdotool key Return
sleep 0.5
cmp "$home/good/Bright.tiles" "$XDG_DATA_HOME/Tilvora/../"*/Bright.tiles 2>/dev/null && echo "installed set kept" || true
find "$home" -name Bright.tiles -newer "$home/bad/Bright.tiles" -exec cmp "$home/good/Bright.tiles" {} \; -print
kill "$pid" 2>/dev/null || true
pid=""
