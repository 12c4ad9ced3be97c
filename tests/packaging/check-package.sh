#!/usr/bin/env bash
# Builds the .deb and the portable .tar.gz, checks their contents, dependencies and desktop files,
# and starts the installed program once from a scratch root under the offscreen platform.
set -euo pipefail
build_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build_dir" && cpack -G "DEB;TGZ" -B "$scratch/out" > "$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/out/*.deb)
tgz=$(ls "$scratch"/out/*-portable.tar.gz)

info=$(dpkg-deb -I "$deb")
depends=$(sed -n 's/^ Depends: //p' <<< "$info")
echo "Depends: $depends"
for need in libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libqt6svg6 \
            fonts-liberation qt6-translations-l10n; do
  grep -q "$need" <<< "$depends" || fail "the .deb does not depend on $need"
done

# The charts are painted by the program itself; the XLSX output is written by it too.
for unused in libqt6charts6 libxlsxwriter; do
  grep -q "$unused" <<< "$depends" && fail "the .deb depends on $unused"
done

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/zarvik \
            ./usr/share/applications/org.zarvik.Zarvik.desktop \
            ./usr/share/metainfo/org.zarvik.Zarvik.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/org.zarvik.Zarvik.svg \
            ./usr/share/icons/hicolor/48x48/apps/org.zarvik.Zarvik.png \
            ./usr/share/man/man1/zarvik.1 \
            ./usr/share/mime/packages/org.zarvik.Zarvik.xml \
            ./usr/share/zarvik/manual.md \
            ./usr/share/doc/zarvik/copyright \
            ./usr/share/doc/zarvik/README.md \
            ./usr/lib/zarvik/libzarvik_window.so \
            ./usr/lib/zarvik/libzarvik_printpreview.so \
            ./usr/lib/zarvik/libzarvik_svgexport.so; do
  grep -q " $path\$" <<< "$contents" || fail "the .deb lacks $path"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/org.zarvik.Zarvik.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.zarvik.Zarvik.metainfo.xml" ||
  fail "metainfo"

# The desktop entry hands the file to the program and names the case files' MIME type, which the
# package declares for *.zarvik.json; the entry's window class is the window's.
entry="$root/usr/share/applications/org.zarvik.Zarvik.desktop"
grep -qx 'Exec=zarvik %f' "$entry" || fail "the desktop entry does not pass the file (%f)"
grep -qx 'MimeType=application/x-zarvik-case;' "$entry" || fail "the desktop entry has no MimeType"
grep -qx 'StartupWMClass=org.zarvik.Zarvik' "$entry" || fail "the desktop entry has no StartupWMClass"
mime="$root/usr/share/mime/packages/org.zarvik.Zarvik.xml"
xmllint --noout "$mime" || fail "the MIME type's XML"
mkdir -p "$scratch/mime/packages"
cp "$mime" "$scratch/mime/packages/"
update-mime-database "$scratch/mime" || fail "update-mime-database"
grep -q '^[0-9]*:application/x-zarvik-case:\*\.zarvik\.json$' "$scratch/mime/globs2" ||
  fail "the MIME type does not take *.zarvik.json: $(cat "$scratch/mime/globs2")"
# The help window reads the manual the package installs, beside the program's folder.
cmp -s "$root/usr/share/zarvik/manual.md" "$(dirname "$0")/../../docs/manual.md" ||
  fail "the installed manual is not docs/manual.md"
for picture in $(sed -n 's/^!\[[^]]*\](\([^)]*\)).*/\1/p' "$root/usr/share/zarvik/manual.md"); do
  [ -f "$root/usr/share/zarvik/$picture" ] || fail "the manual's picture $picture is not installed"
done
# The man page points to what the package installs.
for named in $(sed -n '/^\.SH ZOBACZ/,$p' "$root/usr/share/man/man1/zarvik.1" | grep -o '/usr/[^ ]*'); do
  [ -e "$root$named" ] || fail "the man page names $named, which the package does not install"
done

portable=$(tar -tzf "$tgz")
grep -q '/bin/zarvik$' <<< "$portable" || fail "the portable archive lacks bin/zarvik"
grep -q '/lib/zarvik/libzarvik_window.so$' <<< "$portable" ||
  fail "the portable archive lacks lib/zarvik/libzarvik_window.so"
grep -q '/share/zarvik/manual.md$' <<< "$portable" ||
  fail "the portable archive lacks share/zarvik/manual.md, which its help window reads"

# The command line links no window library: the window's code is loaded only for the window.
if readelf -d "$root/usr/bin/zarvik" | grep -q 'NEEDED.*libQt6Widgets'; then
  fail "bin/zarvik links Qt Widgets"
fi
# The window's libraries search their own dependencies first: a copy of a library's variable in
# the program would leave them reading the library's stale original.
if readelf -r "$root/usr/bin/zarvik" | grep -q '_COPY'; then
  fail "bin/zarvik copies variables of libraries: $(readelf -r "$root/usr/bin/zarvik" | grep _COPY)"
fi

# The command line answers without a display, with the package's version.
version=$(sed -n 's/^ Version: //p' <<< "$info")
answer=$(env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/zarvik" --version)
[ "$answer" = "Zarvik $version" ] || fail "--version says '$answer', the package is $version"

# The installed program must start and keep running (it has no way to quit by itself): a timeout
# (exit 124) is success, any other end is a crash or an error.
# Its window's library is opened in two ways: its own libraries searched first, and, under a
# preloaded library, in the common order.
for preload in "" "$(ldconfig -p | sed -n 's/^\tlibz.so.1 (libc6,x86-64) => //p' | head -n 1)"; do
  set +e
  QT_QPA_PLATFORM=offscreen LD_PRELOAD="$preload" timeout 3 "$root/usr/bin/zarvik"
  rc=$?
  set -e
  [ "$rc" -eq 124 ] || fail "the installed program ended with $rc (LD_PRELOAD='$preload')"
done
[ ! -e "$root/usr/bin/Zarvik.ini" ] || fail "starting created a settings file"
echo "package checks passed"
