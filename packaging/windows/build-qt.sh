#!/usr/bin/env bash
# Cross-builds Qt (qtbase and qtsvg, the version Debian ships) for 64-bit Windows with MinGW-w64,
# from Debian's own source packages, into a cache outside the repository. A later run whose
# cache holds the same version and options returns at once.
#   packaging/windows/build-qt.sh            prints the installed prefix as its last line
# ZARVIK_WINDOWS_CACHE chooses the cache (default ~/.cache/zarvik-windows).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
cache=${ZARVIK_WINDOWS_CACHE:-${HOME:-/var/cache}/.cache/zarvik-windows}
jobs=${ZARVIK_JOBS:-8}
version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
qt_version=${version%%+*}
qt_version=${qt_version%%-*}
prefix=$cache/qt-$qt_version-mingw64
# Qt's installed CMake files name the toolchain file they were built with: a copy in the cache
# keeps them working wherever the repository is checked out later.
mkdir -p "$cache"
toolchain=$cache/mingw-w64-x86_64.cmake
cmp -s "$repo/cmake/mingw-w64-x86_64.cmake" "$toolchain" 2>/dev/null ||
  cp "$repo/cmake/mingw-w64-x86_64.cmake" "$toolchain"

# Everything that decides the result; a change of any of them builds again.
qtbase_options=(
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_openssl=OFF -DFEATURE_tabletevent=OFF
  -DINPUT_opengl=dynamic -DFEATURE_opengl_dynamic=ON
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_doubleconversion=OFF
)
stamp_text="qt6-base $version $(sha256sum "$toolchain" | cut -c1-16) ${qtbase_options[*]}"
if [ -f "$prefix/.zarvik-stamp" ] && [ "$(cat "$prefix/.zarvik-stamp")" = "$stamp_text" ]; then
  echo "$prefix"
  exit 0
fi

"$repo/scripts/install-deps.sh" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  ninja-build dpkg-dev perl python3 qt6-svg-dev
"$here/deb-src.sh"

src=$cache/src
mkdir -p "$src"
cd "$src"
# Fetches and unpacks a source package once; fails when the archive does not serve it.
fetch_source() {
  local pkg=$1 ver
  ver=$(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | head -1)
  if [ ! -f "$src/$pkg.$ver.unpacked" ]; then
    rm -rf "./$pkg"-* "./${pkg}_"*
    apt-get source -q "$pkg=$ver" || return 1
    touch "$src/$pkg.$ver.unpacked"
  fi
}
fetch_source qt6-base
qtbase_src=$(find "$src" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
# Without Qt SVG the program runs as well; only the charts' SVG export is missing (it says so).
qtsvg_src=""
if fetch_source qt6-svg; then
  qtsvg_src=$(find "$src" -maxdepth 1 -type d -name 'qt6-svg-*' | head -1)
else
  echo "build-qt.sh: the archive does not serve qt6-svg's sources; building without Qt SVG" >&2
fi

start=$(date +%s)
rm -rf "$prefix" "$cache/build-qtbase" "$cache/build-qtsvg"
cmake -S "$qtbase_src" -B "$cache/build-qtbase" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${qtbase_options[@]}"
cmake --build "$cache/build-qtbase" -j"$jobs"
cmake --install "$cache/build-qtbase"
if [ -n "$qtsvg_src" ]; then
  "$prefix/bin/qt-cmake" -S "$qtsvg_src" -B "$cache/build-qtsvg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  cmake --build "$cache/build-qtsvg" -j"$jobs"
  cmake --install "$cache/build-qtsvg"
fi
rm -rf "$cache/build-qtbase" "$cache/build-qtsvg"
echo "$stamp_text" >"$prefix/.zarvik-stamp"
echo "Qt $qt_version for Windows built in $(($(date +%s) - start)) s" >&2
echo "$prefix"
