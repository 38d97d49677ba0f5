#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and for each target replays its checked-in seeds
# (fuzz/corpus/<target>/) and then fuzzes for a fixed number of runs from a fixed seed, so
# that two runs of the gate try the same inputs. Any crash, hang, leak or sanitizer report
# fails the target; the last line counts the targets: "fuzz targets: N passed, N failed".
# Usage: scripts/run-fuzz.sh [target...]          (default: every target of fuzz/CMakeLists.txt)
# Environment:
#   FUZZ_RUNS  inputs per target after the replay (default 20000)
#   FUZZ_SEED  libFuzzer's seed (default 1; 0 lets libFuzzer choose)
#   FUZZ_TIME  seconds per target instead of FUZZ_RUNS, for a longer search, e.g.
#              FUZZ_TIME=600 FUZZ_SEED=0 scripts/run-fuzz.sh fuzz_po_reader
#   BUILD_DIR  (default: build-fuzz in the source tree), JOBS (default 4)
# fuzz/README.md says how an input found by a longer search becomes a seed and a test.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
runs=${FUZZ_RUNS:-20000}
seed=${FUZZ_SEED:-1}

"$root/scripts/install-deps.sh" test
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DDIGESTOR_BUILD_FUZZ=ON -DDIGESTOR_BUILD_TESTS=OFF -DDIGESTOR_BUILD_GUI=OFF \
  -DDIGESTOR_SANITIZE=address,undefined -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --parallel "${JOBS:-4}" --target digestor_fuzz_targets

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets <"$build/fuzz/fuzz-targets.txt"
fi
if [ -n "${FUZZ_TIME:-}" ]; then
  limit=(-max_total_time="$FUZZ_TIME")
else
  limit=(-runs="$runs")
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
passed=0
failed=0
for t in "${targets[@]}"; do
  corpus=$root/fuzz/corpus/$t
  log=$(mktemp)
  work=$(mktemp -d)  # new inputs go here; the seeds in fuzz/corpus stay as they are
  options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/$t-")
  if [ ! -d "$corpus" ] || [ -z "$(ls -A "$corpus")" ]; then
    echo "$t: FAILED, no seeds in fuzz/corpus/$t" >&2
    failed=$((failed + 1))
  elif ! "$build/fuzz/$t" "${options[@]}" "$corpus"/* >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "$t: FAILED replaying its seeds; the input is in $artifacts" >&2
    failed=$((failed + 1))
  elif ! "$build/fuzz/$t" "${options[@]}" -seed="$seed" "${limit[@]}" -print_final_stats=1 \
         "$work" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "$t: FAILED fuzzing (seed $seed); the input is in $artifacts" >&2
    failed=$((failed + 1))
  else
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$t: passed, $(ls "$corpus" | wc -l) seeds replayed, ${units:-?} inputs from seed $seed"
    passed=$((passed + 1))
  fi
  rm -rf "$work" "$log"
done
echo "fuzz targets: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
