#!/usr/bin/env bash
# Installs what is missing, builds Zarvik with its tests (and, so that they keep building, its
# benchmarks) in build-tests/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DZARVIK_BUILD_TESTS=ON -DZARVIK_BUILD_BENCHMARKS=ON
cmake --build build-tests -j"$(nproc)"
ctest --test-dir build-tests --output-on-failure -j"$(nproc)"
