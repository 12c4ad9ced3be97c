#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Zarvik need.
# Runs apt-get only when something is missing; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config       # compiler and build system
  qt6-base-dev qt6-base-dev-tools        # Qt 6 Widgets, moc and uic
  fonts-liberation                       # metric-compatible window fonts
  libgtest-dev                           # core unit tests
  libbenchmark-dev                       # benchmarks (built with the tests)
  valgrind                               # instruction counts (bench/count_instructions.py)
  xvfb xauth                             # tests on a real X server
  desktop-file-utils appstream dpkg-dev file  # checks of the desktop entry, metainfo and .deb
  at-spi2-core python3-pyatspi dbus      # the screen-reader test (AT-SPI on a session bus)
  python3                                # the include-cycle scan (scripts/check-include-cycles.py)
  qt6-translations-l10n                  # Qt's own Polish texts (edit menus, standard buttons)
  nlohmann-json3-dev                     # case files (JSON)
  libqt6printsupport6                    # the report's print preview and printing (Qt Print Support)
  libmd-dev                              # weather files: the SHA-256 a case keeps to notice a changed file
  libcsv-dev                             # portfolio tables: CSV in, CSV out
  zlib1g-dev                             # portfolio XLSX output: deflate of the workbook's parts
  unzip                                  # tests read the XLSX output back
  libfmt-dev                             # portfolio output: shortest number digits (header-only)
  qt6-svg-dev                            # the charts' SVG export (a lazily loaded plugin)
  poppler-utils                          # report tests read the PDF's text and render its pages
  openbox                                # window-placement tests under a real window manager
  libxcb1-dev                            # the placement test reads frames from the X server
  shared-mime-info libxml2-utils         # the package test: the case files' MIME type
  x11-utils                              # the window's class read with xwininfo on a real X server
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
