#!/usr/bin/env bash
# Builds and runs the digestor benchmark against OpenSSL, zlib and Crypto++.
# Usage: scripts/bench.sh [Google Benchmark flags...]
#   e.g. scripts/bench.sh --benchmark_filter='SHA'
#        DIGESTOR_CPU_MASK=all scripts/bench.sh      (portable code paths only)
# Environment: BUILD_DIR (default: build-bench in the source tree), JOBS (default 4).
# Exit status: that of the benchmark, 1 when a digest disagrees or a target is missed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}

"$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDIGESTOR_BUILD_BENCH=ON -DDIGESTOR_BUILD_TESTS=OFF
cmake --build "$build" --target bench_digestors --parallel "${JOBS:-4}"
exec "$build/bench/bench_digestors" "$@"
