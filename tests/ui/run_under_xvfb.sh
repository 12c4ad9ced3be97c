#!/bin/sh
# Runs a window test on a real X server (Xvfb: no window manager, no compositor).
set -eu
exec xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb "$@"
