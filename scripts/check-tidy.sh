#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy on every source of src/ (needs a configured
# build folder for compile_commands.json; default build-tests).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tests}
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" > /dev/null
# Generated sources (moc, uic) must exist before the windows' files can be analysed.
cmake --build "$build" -j"$(nproc)" --target zarvik_ui_autogen > /dev/null
git ls-files -z 'src/*.cpp' |
  xargs -0 -n1 -P"$(nproc)" clang-tidy -p "$build" --quiet 2>/dev/null
echo "clang-tidy is quiet"
