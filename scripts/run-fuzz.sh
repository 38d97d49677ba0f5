#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for a fixed time. Any crash, hang, leak or
# sanitizer report fails the script.
# Usage: scripts/run-fuzz.sh [seconds per target]   (default 30)
# Environment: BUILD_DIR (default: build-fuzz in the source tree), JOBS (default 4).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=${1:-30}
targets=(fuzz_settings_ini fuzz_form_location fuzz_storage_template fuzz_po_reader fuzz_checksum_reader)

"$root/scripts/install-deps.sh" test
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DDIGESTOR_BUILD_FUZZ=ON -DDIGESTOR_BUILD_TESTS=OFF -DDIGESTOR_BUILD_GUI=OFF \
  -DDIGESTOR_SANITIZE=address,undefined -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --parallel "${JOBS:-4}" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
for t in "${targets[@]}"; do
  echo "== $t for ${seconds}s"
  # New inputs go to a scratch folder; the seeds in fuzz/corpus stay as they are. A failing
  # input is kept in $artifacts.
  work=$(mktemp -d)
  log=$(mktemp)
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$artifacts/$t-" "$work" "$root/fuzz/corpus/$t" >"$log" 2>&1; then
    tail -n 80 "$log" >&2
    rm -rf "$work" "$log"
    echo "$t failed; the input is in $artifacts" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  rm -rf "$work" "$log"
done
echo "== fuzzing found nothing"
