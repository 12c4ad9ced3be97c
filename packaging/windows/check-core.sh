#!/usr/bin/env bash
# Keeps the toolkit-free core portable: cross-compiles the core libraries and their portable
# GoogleTest tests for 64-bit Windows with MinGW-w64 (no Qt) and runs the tests under Wine.
#   packaging/windows/check-core.sh [build-folder]      (default build-windows-core)
# Needs nothing but Debian's packages (installed with apt when missing); takes a minute or two.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-$repo/build-windows-core}
cache=${ZARVIK_WINDOWS_CACHE:-${HOME:-/var/cache}/.cache/zarvik-windows}

"$repo/scripts/install-deps.sh" wine wine64 ninja-build
deps=$("$here/build-core-deps.sh" | tail -1)

# Wine's own folder, made once before the tests run side by side.
export WINEPREFIX=${WINEPREFIX:-$cache/wine-core}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mingw_runtime="/usr/x86_64-w64-mingw32/lib;$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
export WINEPATH="$mingw_runtime"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1 || true

PKG_CONFIG_LIBDIR="$deps/lib/pkgconfig" cmake -S "$repo" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DZARVIK_WINDOWS_ROOTS="$deps" \
  -DCMAKE_PREFIX_PATH="$deps" -DZARVIK_CORE_ONLY=ON -DZARVIK_BUILD_TESTS=ON \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${ZARVIK_JOBS:-8}"
ctest --test-dir "$build" --output-on-failure -j"${ZARVIK_JOBS:-8}"
