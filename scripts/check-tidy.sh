#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy on every source of src/ (needs a configured
# build folder for compile_commands.json; default build-tests).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tests}
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" > /dev/null
# Generated sources (moc, uic) must exist before the windows' and plugins' files can be analysed.
autogen=$(cmake --build "$build" --target help | sed -n 's/^\.\.\. \(zarvik_[a-z_]*_autogen\)$/\1/p')
# shellcheck disable=SC2086
cmake --build "$build" -j"$(nproc)" --target $autogen > /dev/null
# The Windows implementations (PlatformWindows.cpp, SafeFileWindows.cpp, WindowsText.cpp) are
# built by the Windows builds only, which have no compilation database for this check.
git ls-files -z 'src/*.cpp' ':(exclude,glob)src/**/*Windows*.cpp' |
  xargs -0 -n1 -P"$(nproc)" clang-tidy -p "$build" --quiet 2>/dev/null
echo "clang-tidy is quiet"
