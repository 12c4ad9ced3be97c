#!/usr/bin/env bash
# Installs what is missing, builds Zarvik in build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZARVIK_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)"
exec build/src/app/zarvik
