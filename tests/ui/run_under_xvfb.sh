#!/bin/sh
# Runs a window test on a real X server (Xvfb: no window manager, no compositor).
set -eu
exec sh "$(dirname "$0")/with_xvfb.sh" env QT_QPA_PLATFORM=xcb "$@"
