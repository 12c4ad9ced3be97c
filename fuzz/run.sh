#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a copy of its seed
# corpus. Usage: fuzz/run.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DZARVIK_BUILD_FUZZERS=ON -DZARVIK_BUILD_TESTS=OFF > /dev/null
targets=(parse_number parse_integer format_fixed settings_file)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  cp fuzz/corpus/"$t"/* "$work/$t/"
  echo "fuzzing $t for ${seconds}s"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$work/$t-" \
      "$work/$t" 2> "$work/$t.log" || { tail -40 "$work/$t.log"; exit 1; }
  grep -E 'stat::number_of_executed_units' "$work/$t.log" || true
done
echo "fuzzing passed"
