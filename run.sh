#!/usr/bin/env bash
# Installs what is missing, builds Release into build/ and starts Tilvora.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTILVORA_TESTS=OFF -DTILVORA_BENCH=OFF
cmake --build build -j"$(nproc)"
exec build/bin/tilvora "$@"
