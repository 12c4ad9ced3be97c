#!/bin/sh
# `zarvik plik.zarvik.json` on a real X server: the window shows the case (its caption names it)
# and its class is the one the desktop entry's StartupWMClass names.
# Usage: check_case_argument.sh PROGRAM SOURCE_DIR (with DISPLAY set).
set -u
program=$1
source=$2
command -v xwininfo >/dev/null || { echo "SKIP: xwininfo is not installed (x11-utils)"; exit 77; }
class=$(sed -n 's/^StartupWMClass=//p' "$source/packaging/org.zarvik.Zarvik.desktop")
[ -n "$class" ] || { echo "FAIL: the desktop entry has no StartupWMClass"; exit 1; }
grep -q '^Exec=zarvik %f$' "$source/packaging/org.zarvik.Zarvik.desktop" ||
  { echo "FAIL: the desktop entry does not pass the file (%f)"; exit 1; }

settings=$(mktemp -d)
QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$settings" "$program" "$source/examples/przyklad.zarvik.json" &
window=$!
trap 'kill "$window" 2>/dev/null; wait "$window" 2>/dev/null; rm -rf "$settings"' EXIT
# The caption of the case's name and the class, as the X server holds them (at most 30 s).
waited=0
until xwininfo -root -tree | grep -q 'Przykład: centrala 16500 m³/h'; do
  kill -0 "$window" 2>/dev/null || { echo "FAIL: the program ended"; exit 1; }
  [ "$waited" -lt 300 ] || { echo "FAIL: no window names the case:"; xwininfo -root -tree; exit 1; }
  sleep 0.1
  waited=$((waited + 1))
done
line=$(xwininfo -root -tree | grep 'Przykład: centrala 16500 m³/h')
echo "$line"
case "$line" in
  *"(\"$class\" "*) ;;
  *) echo "FAIL: the window's class is not \"$class\""; exit 1 ;;
esac
echo "the case opened in a window of class $class"
