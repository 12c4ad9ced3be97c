#!/usr/bin/env bash
# Builds Zarvik for 64-bit Windows on Debian 12 and packs it two ways:
#   zarvik-<version>-windows-x64.zip        a portable folder: zarvik.exe with the DLLs, Qt's
#                                           plugins and Polish texts it needs, and Zarvik.ini
#                                           beside it, so settings stay in the folder
#   zarvik-<version>-windows-x64-setup.exe  an installer (Program Files, Start menu, case files
#                                           open with Zarvik, uninstaller; settings then go to
#                                           %APPDATA%\Zarvik)
# Everything comes from Debian's packages: the MinGW-w64 compiler, Qt built from Debian's own
# source package into a cache outside the repository (about 4 minutes on 8 cores the first time,
# reused later), the libraries of the core, NSIS. Also builds the core's tests for Windows.
#   packaging/windows/build.sh [output-folder]     (default build-windows/)
# Its last two lines name the zip and the installer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=$(realpath -m "${1:-$repo/build-windows}")
jobs=${ZARVIK_JOBS:-8}
start=$(date +%s)

"$repo/scripts/install-deps.sh" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  binutils-mingw-w64-x86-64 ninja-build nsis zip qt6-translations-l10n python3 wine wine64 \
  fonts-liberation
qt=$("$here/build-qt.sh" | tail -1)
deps=$("$here/build-core-deps.sh" | tail -1)
version=$(sed -n 's/^project(Zarvik VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")

# The program, with what Qt was built with (no Qt SVG when Debian's archive did not serve it).
no_svg=ON
[ -d "$qt/lib/cmake/Qt6Svg" ] && no_svg=OFF
PKG_CONFIG_LIBDIR="$deps/lib/pkgconfig" "$qt/bin/qt-cmake" -S "$repo" -B "$out/build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DZARVIK_BUILD_TESTS=OFF -DZARVIK_NO_SVG_EXPORT=$no_svg \
  -DZARVIK_WINDOWS_ROOTS="$deps" -DCMAKE_PREFIX_PATH="$deps" >/dev/null
cmake --build "$out/build" -j"$jobs"
# The core's tests, built for Windows (packaging/windows/test.sh runs them under Wine).
ZARVIK_JOBS=$jobs "$here/check-core.sh" "$out/core" >/dev/null 2>&1 ||
  ZARVIK_JOBS=$jobs "$here/check-core.sh" "$out/core"

# The folder: the program, its libraries and every DLL they need that Windows does not have.
stage=$out/stage/Zarvik
rm -rf "$out/stage"
mkdir -p "$stage/translations"
cp "$out/build/src/app/zarvik.exe" "$stage/"
cp "$out/build/plugins/"*.dll "$stage/"
for plugin in platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll \
  imageformats/qico.dll imageformats/qjpeg.dll imageformats/qgif.dll iconengines/qsvgicon.dll \
  imageformats/qsvg.dll; do
  if [ -f "$qt/plugins/$plugin" ]; then
    mkdir -p "$stage/$(dirname "$plugin")"
    cp "$qt/plugins/$plugin" "$stage/$plugin"
  fi
done
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
search=("$qt/bin" "/usr/x86_64-w64-mingw32/lib" "$gcc_runtime")
declare -A seen=()
copy_needed() {
  local file=$1 dll dir
  for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [ -n "${seen[${dll,,}]:-}" ] && continue
    seen[${dll,,}]=1
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$stage/"
        copy_needed "$dir/$dll"
        break
      fi
    done  # not found: a DLL of Windows itself
  done
}
while IFS= read -r -d '' binary; do copy_needed "$binary"; done \
  < <(find "$stage" -name '*.exe' -print0 -o -name '*.dll' -print0)
# The fonts the report is laid out in (Liberation, metric-compatible with the fonts of Windows):
# the report paints without a display, through Qt's offscreen platform, which on Windows reads
# its fonts from lib/fonts beside the program only; the window adds them to the system's.
mkdir -p "$stage/lib/fonts"
cp /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf \
  /usr/share/fonts/truetype/liberation/LiberationSerif-*.ttf \
  /usr/share/fonts/truetype/liberation/LiberationMono-*.ttf "$stage/lib/fonts/"
cp /usr/share/doc/fonts-liberation/copyright "$stage/lib/fonts/LICENSE-Liberation.txt"
# Qt's own Polish texts (standard buttons, edit menus), found through qt.conf.
cp /usr/share/qt6/translations/qtbase_pl.qm /usr/share/qt6/translations/qt_pl.qm "$stage/translations/"
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$stage/qt.conf"
python3 "$here/make-icon.py" "$repo/packaging" "$stage/zarvik.ico"
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll

# The installer takes the folder as it is; the portable zip adds the settings file beside the
# program, which keeps the settings in the folder wherever it is unpacked.
installer=$out/zarvik-$version-windows-x64-setup.exe
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$installer" "$here/zarvik.nsi"
: >"$stage/Zarvik.ini"
zipfile=$out/zarvik-$version-windows-x64.zip
rm -f "$zipfile"
(cd "$out/stage" && zip -qr9 "$zipfile" Zarvik)
rm "$stage/Zarvik.ini"

echo "Windows build done in $(($(date +%s) - start)) s; zip $(du -k "$zipfile" | cut -f1) KiB, installer $(du -k "$installer" | cut -f1) KiB" >&2
echo "$zipfile"
echo "$installer"
