#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a copy of its seed
# corpus. A crash, a sanitizer report (undefined behaviour included) or a failed check fails the
# run; its whole log is shown and the input that caused it is kept under <build>/fuzz-findings.
# Usage: fuzz/run.sh [seconds-per-target]   (build folder: $ZARVIK_FUZZ_BUILD, default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=${ZARVIK_FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DZARVIK_BUILD_FUZZERS=ON -DZARVIK_BUILD_TESTS=OFF > /dev/null
targets=(parse_number parse_integer format_fixed settings_file settings_roundtrip case_file
         case_roundtrip batch_csv)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
findings="$PWD/$build/fuzz-findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  cp fuzz/corpus/"$t"/* "$work/$t/"
  echo "fuzzing $t for ${seconds}s"
  status=0
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$findings/$t-" \
      "$work/$t" 2> "$work/$t.log" || status=$?
  # A sanitizer report fails the run even if the process somehow exited with 0.
  if [[ $status -ne 0 ]] || grep -qE 'runtime error:|ERROR: (AddressSanitizer|UndefinedBehaviorSanitizer|LeakSanitizer|libFuzzer)' "$work/$t.log"; then
    cat "$work/$t.log"
    echo "fuzzing $t failed (exit status $status); inputs that caused it: $findings/$t-*" >&2
    exit 1
  fi
  grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec' "$work/$t.log" || true
done
echo "fuzzing passed"
