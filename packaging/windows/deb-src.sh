#!/usr/bin/env bash
# Adds deb-src lines for the archive this machine already installs from (so that `apt-get source`
# fetches the very sources of the installed packages), then refreshes apt's lists once.
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
target=/etc/apt/sources.list.d/zarvik-deb-src.sources
if [ ! -e "$target" ] && ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    # Only the Debian archive's own entries (deb.debian.org or a mirror of it): Types: deb -> deb-src.
    awk 'BEGIN{RS=""; ORS="\n\n"} /debian/ && /Types: *deb/ {sub(/Types: *deb/, "Types: deb-src"); print}' "$f" >>"$tmp"
  done
  if [ -s /etc/apt/sources.list ]; then
    grep -E '^deb [^#]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
    [ -s "$tmp.list" ] && $sudo install -m 644 "$tmp.list" /etc/apt/sources.list.d/zarvik-deb-src.list
    rm -f "$tmp.list"
  fi
  [ -s "$tmp" ] && $sudo install -m 644 "$tmp" "$target"
  rm -f "$tmp"
  $sudo apt-get update -q
fi
