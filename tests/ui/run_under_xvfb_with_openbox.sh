#!/bin/sh
# Runs a window test on a real X server with a window manager (Xvfb and openbox); the test waits
# until the manager has taken the screen.
set -eu
exec sh "$(dirname "$0")/with_xvfb.sh" sh -c '
  openbox --sm-disable >/dev/null 2>&1 &
  manager=$!
  status=0
  env QT_QPA_PLATFORM=xcb ZARVIK_EXPECT_WINDOW_MANAGER=1 "$@" || status=$?
  kill "$manager" 2>/dev/null || true
  exit "$status"
' sh "$@"
