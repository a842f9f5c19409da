#!/bin/bash
# FreeCell and Long FreeCell on deal 1 in the real play window, started by their factory with
# the solitaire hooks installed, grabbed under Xvfb.
# Usage: tests/screenshots/freecell.sh [build folder] [output folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath -m "${1:-$here/build-test}")"
out="$(realpath -m "${2:-$build/screenshots}")"
target=test_solitaire_SolitaireShellHooks_test

cmake --build "$build" --target "$target" -j3
mkdir -p "$out"
TILVORA_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
    LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/test-bin/$target" --gtest_filter='*Screenshot*'
echo "Screenshots in $out:"
ls -1 "$out"/*freecell-deal1.png
