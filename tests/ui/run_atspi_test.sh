#!/bin/sh
# Starts the program on Xvfb with a private session and accessibility bus and works it by AT-SPI.
# Usage: run_atspi_test.sh PROGRAM CLIENT.py. Exits 0 on success, 77 when a tool is missing.
set -u
SKIP=77

if [ "${1:-}" = "--inside-session" ]; then
  # Inside xvfb-run and dbus-run-session: the program's copy, the client and its python3.
  program=$2
  client=$3
  python=$4
  # The session bus starts the accessibility bus on demand; start it at once where it cannot.
  if [ ! -e /usr/share/dbus-1/services/org.a11y.Bus.service ]; then
    for launcher in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
      [ -x "$launcher" ] && { "$launcher" --launch-immediately & break; }
    done
  fi
  cd "$(dirname "$program")" || exit 1
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb "$program" &
  pid=$!
  timeout 90 "$python" "$client" --pid "$pid" --timeout 20
  status=$?
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ "$status" -eq 124 ] && echo "FAIL: the client did not finish within 90 s"
  exit "$status"
fi

program=${1:?program}
client=$(cd "$(dirname "${2:?client}")" && pwd)/$(basename "$2")

skip() {
  echo "SKIP: $*"
  exit $SKIP
}
python=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c "import pyatspi" 2>/dev/null; then
    python=$candidate
    break
  fi
done
[ -n "$python" ] || skip "no python3 with pyatspi (Debian package python3-pyatspi)"
for tool in dbus-run-session Xvfb timeout; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || [ -x /usr/libexec/at-spi-bus-launcher ] ||
  [ -x /usr/lib/at-spi2-core/at-spi-bus-launcher ] || skip "no at-spi bus launcher (at-spi2-core)"

# A fresh copy of the program in its own folder: the settings file is looked for beside it.
folder=$(mktemp -d) || exit 1
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/zarvik" || exit 1

# The X server first, so that the session bus and the accessibility services it starts on
# demand (the registry sends the synthesized keys) know the display.
timeout 150 sh "$(dirname "$0")/with_xvfb.sh" dbus-run-session -- \
  sh "$0" --inside-session "$folder/zarvik" "$client" "$python"
status=$?
[ "$status" -eq 124 ] && echo "FAIL: the session did not end within 150 s"
[ -e "$folder/Zarvik.ini" ] && { echo "FAIL: the program wrote Zarvik.ini"; status=1; }
exit "$status"
