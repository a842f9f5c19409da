#!/bin/bash
# Frames of the scripted play field (standard layout, a move, a flip, a highlight): rendered at
# chosen clock times and, under Xvfb, grabbed from a real window while the move animates.
# Usage: tests/screenshots/playfield.sh [build folder] [output folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath -m "${1:-$here/build-test}")"
out="$(realpath -m "${2:-$build/screenshots}")"
target=test_framework_PlayfieldScene_test

cmake --build "$build" --target "$target" -j3
mkdir -p "$out"
TILVORA_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
    LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/test-bin/$target"
echo "Screenshots in $out:"
ls -1 "$out"/playfield-*.png
