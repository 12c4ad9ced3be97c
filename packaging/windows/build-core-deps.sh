#!/usr/bin/env bash
# Builds for 64-bit Windows (MinGW-w64) the libraries the toolkit-free core and its tests link,
# all from Debian's own packages, into a prefix in the cache outside the repository:
#   libcsv and libmd (SHA-256)  from their Debian source packages (apt-get source),
#   GoogleTest                   from Debian's googletest sources (/usr/src/googletest),
#   zlib                         Debian's libz-mingw-w64-dev, as it is,
#   nlohmann-json, {fmt}         Debian's headers (header-only), with small CMake packages.
# Prints the prefix as its last line; a later run with the same package versions returns at once.
# ZARVIK_WINDOWS_CACHE chooses the cache (default ~/.cache/zarvik-windows).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
cache=${ZARVIK_WINDOWS_CACHE:-${HOME:-/var/cache}/.cache/zarvik-windows}

"$repo/scripts/install-deps.sh" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  libz-mingw-w64-dev googletest nlohmann-json3-dev libfmt-dev dpkg-dev ninja-build cmake
version_of() { dpkg-query -W -f='${Version}' "$1"; }
stamp="libcsv-dev $(version_of libcsv-dev) libmd-dev $(version_of libmd-dev) googletest $(version_of googletest)"
stamp+=" nlohmann $(version_of nlohmann-json3-dev) fmt $(version_of libfmt-dev)"
stamp+=" gcc $(version_of g++-mingw-w64-x86-64-posix) script $(sha256sum "$0" | cut -c1-16)"
prefix=$cache/core-deps
if [ -f "$prefix/.zarvik-stamp" ] && [ "$(cat "$prefix/.zarvik-stamp")" = "$stamp" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/lib/cmake" "$cache/src"
cc=x86_64-w64-mingw32-gcc-posix
ar=x86_64-w64-mingw32-ar

# The same source versions as the Linux build's libraries.
"$here/deb-src.sh"
cd "$cache/src"
fetch_source() {
  local pkg=$1 ver
  ver=$(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | head -1)
  if [ ! -f "$pkg.$ver.unpacked" ]; then
    rm -rf "./$pkg"-* "./${pkg}_"*
    apt-get source -q "$pkg=$ver" >&2
    touch "$pkg.$ver.unpacked"
  fi
  find . -maxdepth 1 -type d -name "$pkg-*" | head -1
}
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

csv=$(fetch_source libcsv)
$cc -O2 -c "$csv/libcsv.c" -o "$build/libcsv.o"
$ar rcs "$prefix/lib/libcsv.a" "$build/libcsv.o"
cp "$csv/csv.h" "$prefix/include/"

md=$(fetch_source libmd)
: >"$build/config.h"
$cc -O2 -c -I"$build" -I"$md/include" "$md/src/sha2.c" -o "$build/sha2.o"
$ar rcs "$prefix/lib/libmd.a" "$build/sha2.o"
cp "$md/include/sha2.h" "$prefix/include/"
cat >"$prefix/lib/pkgconfig/libmd.pc" <<PC
prefix=$prefix
Name: libmd
Description: Message digest functions (SHA-256), built for Windows
Version: $(version_of libmd-dev | cut -d- -f1)
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lmd
PC

cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/lib/cmake/nlohmann_json"
cat >"$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<'CM'
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
CM
nlohmann_version=$(version_of nlohmann-json3-dev | cut -d- -f1)
cat >"$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake" <<CM
set(PACKAGE_VERSION "$nlohmann_version")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
CM

cp -r /usr/include/fmt "$prefix/include/"
mkdir -p "$prefix/lib/cmake/fmt"
cat >"$prefix/lib/cmake/fmt/fmtConfig.cmake" <<'CM'
if(NOT TARGET fmt::fmt-header-only)
  add_library(fmt::fmt-header-only INTERFACE IMPORTED)
  set_target_properties(fmt::fmt-header-only PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include"
    INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
endif()
CM

cmake -S /usr/src/googletest -B "$build/googletest" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF >&2
cmake --build "$build/googletest" -j"${ZARVIK_JOBS:-8}" >&2
cmake --install "$build/googletest" >&2

echo "$stamp" >"$prefix/.zarvik-stamp"
echo "$prefix"
