#!/bin/bash
# The cost of many second starts handing over one file: the real program on an X server with
# Sea Towers open, [count] hand-overs (default 5120) of one valid saved game sent as a second
# start sends them, as fast as the program takes them; then the CPU the program spends and the
# wall time until it is idle again (under 2 % of a core over a second), and how often the file
# was opened (inotify's count: each file handled is opened twice, checked and then read).
# Needs xdotool and python3.
# Usage: bench/handovers-x11.sh [Release build folder] [count]
set -euo pipefail
count=${2:-5120}
prefix=handovers
root="$(cd "$(dirname "$0")/.." && pwd)"
set -- "${1:-$root/build}" "$(mktemp -d)"
source "$root/tests/screenshots/program.sh"
cp "$root/tests/fixtures/solitaire/won/seatowers.vozk" "$home/towers.vozk"

# CPU of the process in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

open_list first
open_game "Sea Towers"
socket=$(find "$XDG_RUNTIME_DIR" -name 'tilvora-*.socket' | head -1)
[ -n "$socket" ] || { echo "no socket" >&2; exit 1; }
# Counts the opens of the file until told to stop, then prints the count.
python3 - "$home/towers.vozk" >"$home/opens" <<'PY' &
import ctypes, os, select, signal, struct, sys
libc = ctypes.CDLL(None, use_errno=True)
fd = libc.inotify_init1(os.O_NONBLOCK)
# IN_OPEN and IN_CLOSE: two opens in a row unread would be told as one.
libc.inotify_add_watch(fd, sys.argv[1].encode(), 0x20 | 0x08 | 0x10)
opens, stop = 0, False
def end(*_):
    global stop
    stop = True
signal.signal(signal.SIGTERM, end)
while not stop:
    try:
        ready, _, _ = select.select([fd], [], [], 0.2)
    except InterruptedError:
        continue
    if ready:
        data, at = os.read(fd, 65536), 0
        while at < len(data):
            mask, length = struct.unpack_from("I", data, at + 4)[0], struct.unpack_from("I", data, at + 12)[0]
            opens += 1 if mask & 0x20 else 0
            at += 16 + length
print(opens)
PY
watcher=$!
sleep 0.5
before=$(ticks "$pid")
started=$(date +%s.%N)
python3 - "$socket" "$home/towers.vozk" "$count" <<'PY'
import socket, sys
path, file, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
message = b"TVOPEN1\0" + file.encode() + b"\0"
for _ in range(count):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    s.sendall(message)
    s.close()
PY
sent=$(date +%s.%N)
# Idle again: under 2 % of a core over one second.
while :; do
    a=$(ticks "$pid")
    sleep 1
    b=$(ticks "$pid")
    [ $((b - a)) -le $((hz / 50)) ] && break
done
idle=$(date +%s.%N)
after=$(ticks "$pid")
kill -TERM "$watcher"
wait "$watcher" || true
awk -v n="$count" -v s="$started" -v e="$sent" -v i="$idle" -v c=$((after - before)) -v hz="$hz" \
    -v o="$(cat "$home/opens")" 'BEGIN {
    printf "%d hand-overs: sent in %.1f s, idle after %.1f s, %.1f s of CPU, the file opened %d times\n",
        n, e - s, i - s - 1, c / hz, o }'
# The play window covers the list: Quit from its menu.
quit_from_menu || echo "the program did not quit" >&2
