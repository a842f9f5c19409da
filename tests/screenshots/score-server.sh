#!/bin/bash
# Submitting to a score server that never answers, in the real program under Xvfb. The settings'
# submission address is pointed at a silent server on loopback (by gdb, before main runs: the
# address is built in). A deal is won from a saved game one pair from its end; in the victory
# dialog and then in High Scores, Submit leaves the window answering while the answer is
# awaited (the button reads Cancel, typing shows), and Cancel gives the submission up: the
# server sees each connection closed.
# Needs gdb, python3, xdotool and ImageMagick's import.
# Usage: tests/screenshots/score-server.sh [build folder] [output folder]
set -euo pipefail
prefix=score-server
source "$(dirname "$0")/program.sh"
cmake --build "$build" --target tilvora_dump -j3 >/dev/null

# The silent server: reads what comes and never answers; one line in $closed per connection the
# client closed.
ports="$home/port"
closed="$home/closed"
python3 - "$ports" "$closed" <<'PY' &
import socket, sys
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(4)
open(sys.argv[1], "w").write(str(listener.getsockname()[1]))
while True:
    connection, _ = listener.accept()
    while connection.recv(4096):
        pass
    connection.close()
    with open(sys.argv[2], "a") as log:
        log.write("closed\n")
PY
server=$!
trap 'kill $server 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 1 50); do [ -s "$ports" ] && break; sleep 0.1; done
port=$(cat "$ports")

start() {
    gdb -q -batch -ex "break main" -ex run \
        -ex "call (char*)strcpy(gSettings.submissionUrl, \"http://127.0.0.1:$port/submit\")" \
        -ex continue --args "$program" "$@" >>"$home/log.txt" 2>&1 &
    pid=$!
}
closed_count() { [ -f "$closed" ] && wc -l <"$closed" || echo 0; }
# Fails unless the server has seen N connections closed within a few seconds.
expect_closed() {
    for _ in $(seq 1 50); do
        [ "$(closed_count)" -ge "$1" ] && { echo "connections closed: $1 ($2)"; return 0; }
        sleep 0.1
    done
    echo "the server still holds a connection after $2" >&2
    return 1
}
# Replaces a field's text: FIELD-X FIELD-Y TEXT in window W.
fill() {
    click "$1" "$2" "$3"
    xdotool key ctrl+a
    xdotool type --delay 30 "$4"
}

"$build/tools-bin/tilvora_dump" --game Standard --deal 7 --winnable --save "$home/near.vozk"
open_list first
click "$list" 82 8
sleep 0.8
click "$list" 110 141
sleep 1.5
xdotool type --delay 30 "$home/near.vozk"
xdotool key Return
play=$(window "Tilvora: Standard")
sleep 1.5
key_to "$play" ctrl+h
sleep 0.4
key_to "$play" Return
victory=$(window "Victory")
sleep 2
fill "$victory" 520 331 "Ann"
fill "$victory" 520 361 "Leeds"
fill "$victory" 520 391 "ann@example.org"
click "$victory" 578 427
snap victory-awaiting 1.5
# Typing while the answer is awaited reaches the field and shows.
fill "$victory" 520 361 "Leeds, typed while waiting"
snap victory-typed 1.5
click "$victory" 578 427
snap victory-cancelled 1
expect_closed 1 "the victory dialog's Cancel"
victory_ok

click "$list" 272 50
scores=$(window "High Scores")
sleep 1
click "$scores" 502 439
snap highscores-awaiting 1.5
fill "$scores" 206 407 "York, typed while waiting"
snap highscores-typed 1.5
click "$scores" 502 439
snap highscores-cancelled 1
expect_closed 2 "High Scores' Cancel"
click "$scores" 658 485
sleep 0.5
quit
grep -v -e XDG_RUNTIME_DIR -e "No audio device" -e "^\[" "$home/log.txt" | tail -20 || true
