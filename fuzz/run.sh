#!/usr/bin/env bash
# Fuzzes one target with libFuzzer: fuzz/run.sh <name>_fuzz [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz/run.sh <name>_fuzz [seconds]}
seconds=${2:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILVORA_FUZZ=ON \
    -DTILVORA_TESTS=OFF -DTILVORA_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "$target" -j"$(nproc)"
work=$(mktemp -d)
cp -r "fuzz/corpus/$target/." "$work/" 2>/dev/null || true
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" HOME="$work" QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
"build-fuzz/fuzz-bin/$target" -max_total_time="$seconds" -rss_limit_mb=4096 "$work"
