#!/bin/sh
# Runs a command with DISPLAY set to a private Xvfb that is already accepting connections.
# Usage: with_xvfb.sh COMMAND [ARG...]. Xvfb picks a free display itself (-displayfd) and names it
# only once it listens, so no other X server and no start-up race can make the command miss it.
set -u
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed (Debian package xvfb)"; exit 77; }

folder=$(mktemp -d) || exit 1
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" 2>"$folder/log" &
server=$!
cleanup() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# The number arrives with its newline in one write; wait for the whole line (at most 60 s).
waited=0
until grep -q '^[0-9][0-9]*$' "$folder/display" 2>/dev/null; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "FAIL: Xvfb did not start:"
    cat "$folder/log"
    exit 1
  fi
  if [ "$waited" -ge 600 ]; then
    echo "FAIL: Xvfb did not name its display within 60 s"
    exit 1
  fi
  sleep 0.1
  waited=$((waited + 1))
done
DISPLAY=:$(head -n 1 "$folder/display")
export DISPLAY
"$@"
