#!/bin/bash
# Screenshot of a window with a toolbar, a sorted table and a tree, taken under Xvfb so that a
# person can check that they look like those of any other Linux program.
# Usage: tests/screenshots/toolkit.sh [build folder] [output folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath -m "${1:-$here/build-test}")"
out="$(realpath -m "${2:-$build/screenshots}")"
target=test_ui_ToolkitScreenshots_test

cmake --build "$build" --target "$target" -j3
mkdir -p "$out"
TILVORA_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
    LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0" \
    xvfb-run -a -s "-screen 0 1024x768x24" "$build/test-bin/$target"
echo "Screenshot in $out/toolkit.png"
