#!/bin/bash
# Screenshots of the end-of-game and score windows (victory rain, loss, climb, stuck and select
# sheets on a play window, statistics and high scores over a results log), taken under Xvfb so
# that a person can check them. The program's own windows reach them later, once the game list
# opens Statistics and the hub's High Scores has its dialog installed.
# Usage: tests/screenshots/endgame.sh [build folder] [output folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath -m "${1:-$here/build-test}")"
out="$(realpath -m "${2:-$build/screenshots}")"
target=test_dialogs_EndGameScreenshots_test

cmake --build "$build" --target "$target" -j3
mkdir -p "$out"
TILVORA_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
    LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/test-bin/$target"
echo "Screenshots in $out:"
ls -1 "$out"/{victory,loss,climb,stuck,select,statistics,highscores}*.png
