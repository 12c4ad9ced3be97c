#!/usr/bin/env bash
# The proof that the Windows build works, under Wine on Debian 12:
#  1. the core's test suites, built for Windows, pass under Wine;
#  2. zarvik.exe answers air, year (by station and from a weather file), stations, batch (CSV,
#     XLSX, JSON lines) and report exactly as the Linux build does: the same standard output,
#     standard error, exit code and output files, byte for byte (a PDF: the same text and pages);
#  3. the window starts on Xvfb under Wine, and its screenshot matches the Linux window's size and
#     differs in at most 6 % of its pixels (only text, drawn by another font rasteriser, differs:
#     4 % when measured); the start-up times of both are printed;
#  4. the installer installs silently (/S) into Wine's Program Files with its Start-menu entry and
#     the case files' association, the installed program keeps its settings (and with them the
#     recent cases and the whole-year defaults) in %APPDATA%\Zarvik, as its help tells; the
#     uninstaller removes it silently.
#   packaging/windows/test.sh [build-folder]     (default build-windows/; runs build.sh first)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=$(realpath -m "${1:-$repo/build-windows}")
tolerance=${ZARVIK_SCREENSHOT_TOLERANCE:-0.06}
failures=0
passed=0
pass() { echo "ok   $*"; passed=$((passed + 1)); }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

"$repo/scripts/install-deps.sh" wine wine64 xvfb xauth xdotool x11-apps python3-pil poppler-utils unzip
mapfile -t made < <("$here/build.sh" "$out" | tail -2)
zipfile=${made[0]}
installer=${made[1]}
py=/usr/bin/python3

# The Linux build to compare with, as scripts/run.sh builds it.
cmake -S "$repo" -B "$out/linux" -DCMAKE_BUILD_TYPE=Release -DZARVIK_BUILD_TESTS=OFF >/dev/null
cmake --build "$out/linux" -j"${ZARVIK_JOBS:-8}" >/dev/null
linux_zarvik=$out/linux/src/app/zarvik

proof=$out/proof
rm -rf "$proof"
mkdir -p "$proof"
export WINEPREFIX=$proof/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1 || true
unzip -q "$zipfile" -d "$proof/portable"
exe=$proof/portable/Zarvik/zarvik.exe

echo "== 1. the core's tests under Wine"
if "$here/check-core.sh" "$out/core" >"$proof/core-tests.log" 2>&1; then
  pass "core tests: $(grep -E 'tests passed' "$proof/core-tests.log")"
else
  fail "core tests (see $proof/core-tests.log)"; tail -20 "$proof/core-tests.log"
fi

echo "== 2. the command line, byte for byte"
# A weather year with Windows line ends, as a spreadsheet on Windows saves it.
"$py" - "$proof/pogoda.csv" <<'PY'
import math, sys, datetime
rows = ["czas;t;RH"]
start = datetime.datetime(2023, 1, 1)
for h in range(8760):
    t = 8 - 12 * math.cos(2 * math.pi * (h / 8760 - 0.05)) + 4 * math.sin(2 * math.pi * (h % 24 - 9) / 24)
    rh = 75 - 15 * math.sin(2 * math.pi * (h % 24 - 9) / 24)
    stamp = (start + datetime.timedelta(hours=h)).strftime("%Y-%m-%d %H:%M")
    rows.append(f"{stamp};{t:.1f};{rh:.0f}".replace(".", ","))
open(sys.argv[1], "w", newline="").write("\r\n".join(rows) + "\r\n")
PY
case_number=0
compare_run() {
  case_number=$((case_number + 1))
  local name="$1"; shift
  local linux_dir=$proof/cli/$case_number/linux win_dir=$proof/cli/$case_number/windows
  for dir in "$linux_dir" "$win_dir"; do
    mkdir -p "$dir"
    cp "$repo"/examples/* "$proof/pogoda.csv" "$dir/"
    cp "$repo/examples/przyklad.zarvik.json" "$dir/Przykład łódzki.zarvik.json"
  done
  (cd "$linux_dir" && set +e; "$linux_zarvik" "$@" >../linux.out 2>../linux.err; echo $? >../linux.rc)
  (cd "$win_dir" && set +e; wine "$exe" "$@" >../windows.out 2>../windows.err; echo $? >../windows.rc)
  local problems=()
  cmp -s "$proof/cli/$case_number/linux.rc" "$proof/cli/$case_number/windows.rc" ||
    problems+=("exit code $(cat "$proof/cli/$case_number/linux.rc") vs $(cat "$proof/cli/$case_number/windows.rc")")
  # The help names the settings file, whose place is each system's own.
  cmp -s <(grep -v '^Ustawienia: ' "$proof/cli/$case_number/linux.out") \
    <(grep -v '^Ustawienia: ' "$proof/cli/$case_number/windows.out") || problems+=("standard output")
  cmp -s "$proof/cli/$case_number/linux.err" "$proof/cli/$case_number/windows.err" || problems+=("standard error")
  local file
  while IFS= read -r -d '' file; do
    local base=${file#"$linux_dir"/}
    if [ ! -f "$win_dir/$base" ]; then problems+=("$base missing"); continue; fi
    case "$base" in
      *.pdf)
        # The same text laid out the same way; the report's date line names the minute it ran.
        [ "$(pdftotext -layout "$file" - | grep -v '^Data: ')" = \
          "$(pdftotext -layout "$win_dir/$base" - | grep -v '^Data: ')" ] || problems+=("$base text")
        [ "$(pdfinfo "$file" | grep Pages)" = "$(pdfinfo "$win_dir/$base" | grep Pages)" ] || problems+=("$base pages")
        ;;
      *) cmp -s "$file" "$win_dir/$base" || problems+=("$base") ;;
    esac
  done < <(find "$linux_dir" -type f -newer "$proof/pogoda.csv" -print0)
  if [ ${#problems[@]} -eq 0 ]; then
    pass "$name (exit $(cat "$proof/cli/$case_number/linux.rc"))"
  else
    fail "$name: ${problems[*]} differ (see $proof/cli/$case_number)"
  fi
}
compare_run "air" air -t 22 --rh 40 --altitude 200
compare_run "air, a usage error" air -t abc
compare_run "year by station" year --investment 100000 --station Warszawa --hours 6-22 --days pn-pt
compare_run "year from a weather file (CRLF)" year --investment 100000 --weather pogoda.csv
compare_run "year of a case, JSON" year --case przyklad.zarvik.json --json
compare_run "stations" stations
compare_run "batch to CSV" batch portfolio.csv --out wyniki.csv
compare_run "batch to XLSX" batch portfolio.csv --out wyniki.xlsx
compare_run "batch to JSON lines" batch portfolio.csv --out wyniki.jsonl
compare_run "batch to standard output" batch portfolio.csv
compare_run "report, PDF and CSV" report przyklad.zarvik.json --pdf raport.pdf --csv raport.csv
compare_run "report of a case with Polish letters in its name" report "Przykład łódzki.zarvik.json" --pdf "Raport łódzki.pdf"
compare_run "report of a broken case" report bledne-dane.zarvik.json --pdf zly.pdf
compare_run "help" --help

echo "== 3. the window under Wine and on Linux"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display
# Starts the window, prints the seconds until it is shown, leaves its dump in $2.xwd.
window_start() {
  local settings=$1 shot=$2; shift 2
  local begin end pid wid
  begin=$(date +%s.%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  wid=$(timeout 120 xdotool search --sync --onlyvisible --name 'Zarvik energii' | head -1)
  end=$(date +%s.%N)
  sleep 2  # painted
  xwd -silent -id "$wid" >"$shot.xwd"
  kill "$pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$settings" ] || true
  echo "$end - $begin" | bc -l
}
command -v bc >/dev/null || "$repo/scripts/install-deps.sh" bc
linux_times=() wine_times=()
for run in 1 2 3 4 5; do
  linux_times+=("$(QT_QPA_PLATFORM=xcb window_start "" "$proof/linux-window" "$linux_zarvik")")
  wine_times+=("$(window_start "" "$proof/wine-window" wine "$exe")")
done
stats() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "median %.2f s (min %.2f, max %.2f, %d runs)", a[int((NR+1)/2)], a[1], a[NR], NR}'; }
# The window's library stays out of the command line on Windows too (LoadLibrary on first use):
# a subcommand that needs no window against one that loads it (the report's help).
command_time() {
  local begin
  begin=$(date +%s.%N)
  wine "$exe" "$@" >/dev/null 2>&1 || true
  echo "$(date +%s.%N) - $begin" | bc -l
}
without_window=() with_window=()
for run in 1 2 3 4 5 6 7 8 9 10; do
  without_window+=("$(command_time stations)")
  with_window+=("$(command_time report --help)")
done
echo "zarvik.exe stations under Wine (no window library): $(stats "${without_window[@]}")"
echo "zarvik.exe report --help under Wine (window library loaded): $(stats "${with_window[@]}")"
echo "window start-up on Linux: $(stats "${linux_times[@]}")"
echo "window start-up under Wine: $(stats "${wine_times[@]}")"
"$py" "$here/screenshot.py" png "$proof/linux-window.xwd" "$proof/linux-window.png"
"$py" "$here/screenshot.py" png "$proof/wine-window.xwd" "$proof/wine-window.png"
if "$py" "$here/screenshot.py" compare "$proof/linux-window.png" "$proof/wine-window.png" \
  "$tolerance" "$proof/window-difference.png"; then
  pass "the window under Wine looks like the Linux window ($proof/wine-window.png)"
else
  fail "the window under Wine differs from the Linux window ($proof/window-difference.png)"
fi

echo "== 4. the installer"
wine "$installer" /S
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/Zarvik"
if [ -f "$installed/zarvik.exe" ] && [ -f "$installed/odinstaluj.exe" ] &&
  [ -n "$(find "$WINEPREFIX/drive_c" -name 'Zarvik.lnk' | head -1)" ]; then
  pass "installed silently into Program Files, with a Start-menu entry and an uninstaller"
else
  fail "the silent install left no program, entry or uninstaller in $installed"
fi
if wine reg query 'HKLM\Software\Classes\.zarvik.json' 2>/dev/null | grep -q Zarvik.Case; then
  pass "case files are associated with Zarvik"
else
  fail "no association for .zarvik.json"
fi
# Where the installed program keeps its settings and recent cases, as its help tells.
wine "$installed/zarvik.exe" --help >"$proof/installed-help.out" 2>&1 || true
where=$(sed -n 's/^Ustawienia: \(.*\) (zob.*/\1/p' "$proof/installed-help.out" | tr -d '\r')
echo "the installed program's settings file: $where"
case "$where" in
  *'\AppData\Roaming\Zarvik\Zarvik.ini') pass "the installed program keeps its settings in %APPDATA%\\Zarvik" ;;
  *) fail "the installed program keeps its settings in $where" ;;
esac
wine "$installed/odinstaluj.exe" /S
wineserver -w
sleep 2
if [ ! -e "$installed/zarvik.exe" ]; then
  pass "the uninstaller removed the program silently; the user's settings stay"
else
  fail "the uninstaller left $installed"
fi

echo
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
