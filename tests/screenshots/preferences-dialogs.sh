#!/bin/bash
# Screenshots of every preferences page, the six option sheets and the tile legends, taken
# under Xvfb so that a person can check the layouts.
# Usage: tests/screenshots/preferences-dialogs.sh [build folder] [output folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath -m "${1:-$here/build-test}")"
out="$(realpath -m "${2:-$build/screenshots/preferences}")"
target=test_dialogs_PreferencesScreenshots_test

cmake --build "$build" --target "$target" -j3
mkdir -p "$out"
TILVORA_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
    LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0" \
    xvfb-run -a -s "-screen 0 1024x768x24" "$build/test-bin/$target"
echo "Screenshots in $out:"
ls -1 "$out"/*.png
