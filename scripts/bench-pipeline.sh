#!/usr/bin/env bash
# Hashes one file of random bytes (1 GiB by default) through the digestor pipeline, the
# one-thread digestor list, rhash and openssl, and prints the median times and ratios.
# Usage: scripts/bench-pipeline.sh [RUNS [ROWS]]   (ROWS e.g. eight,SHA256,all)
# Environment: SIZE_MIB (default 1024), BUILD_DIR (default: build-bench), JOBS (default 4).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}

"$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDIGESTOR_BUILD_BENCH=ON -DDIGESTOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_pipeline --parallel "${JOBS:-4}"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
head -c "$((${SIZE_MIB:-1024} << 20))" /dev/urandom > "$dir/data"
cat "$dir/data" > /dev/null  # into the page cache: every side reads from memory
"$build/bench/bench_pipeline" "$dir/data" "$@"
