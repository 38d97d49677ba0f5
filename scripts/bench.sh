#!/usr/bin/env bash
# Builds and runs the digestor benchmark against OpenSSL, zlib and Crypto++, then the
# whole-process table: digestor-cli next to sha256sum, rhash, openssl dgst and md5sum.
# Usage: scripts/bench.sh [--process-only] [Google Benchmark flags...]
#   e.g. scripts/bench.sh --benchmark_filter='SHA'
#        DIGESTOR_CPU_MASK=all scripts/bench.sh      (portable code paths only)
#        scripts/bench.sh --process-only              (the whole-process table alone)
# Environment: BUILD_DIR (default: build-bench in the source tree), JOBS (default 4);
#   for the table: BENCH_RUNS (alternating runs per pair, default 5), BENCH_SLOW_RUNS (the
#   all-ten and MD2 row, default 3), BENCH_ROWS (e.g. tiny,files-4k; default all),
#   BENCH_DATA (folder for the test files, kept for the next run; default
#   $TMPDIR/digestor-bench-data, about 2.8 GB), BENCH_BIG_MIB (default 1024),
#   BENCH_PROBE=1 (adds the rows of bench/core_probe: the same runs without Qt).
# Exit status: 1 when a digest disagrees or a target is missed, else that of the benchmark.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
process_only=false
if [ "${1:-}" = "--process-only" ]; then
  process_only=true
  shift
fi

"$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDIGESTOR_BUILD_BENCH=ON -DDIGESTOR_BUILD_TESTS=OFF
targets=(digestor-cli bench_qt_floor)
$process_only || targets+=(bench_digestors)
probe=()
if [ "${BENCH_PROBE:-0}" = 1 ]; then
  targets+=(core_probe core_probe_static)
  probe=(--probe "$build/bench/core_probe" --probe-static "$build/bench/core_probe_static")
fi
cmake --build "$build" --target "${targets[@]}" --parallel "${JOBS:-4}"

status=0
if ! $process_only; then
  "$build/bench/bench_digestors" "$@" || status=$?
fi
echo
echo "Whole processes ($(nproc) cores; $(uptime | sed 's/.*load/load/'))"
python3 "$root/bench/process_table.py" --cli "$build/src/cli/digestor-cli" --floor "$build/bench/bench_qt_floor" \
  --runs "${BENCH_RUNS:-5}" --slow-runs "${BENCH_SLOW_RUNS:-3}" --rows "${BENCH_ROWS:-}" \
  --big-mib "${BENCH_BIG_MIB:-1024}" ${BENCH_DATA:+--data "$BENCH_DATA"} "${probe[@]}" || status=1
exit "$status"
