#!/usr/bin/env bash
# Benchmarks digestor-cli --check, side by side with the reference in one run (see
# bench/check_table.py for the rows and their targets): a SHA-256 list of one 1 GiB file
# named big.SHA256SUMS against rhash -c, and a SHA-256 list of 100,000 files of 4 KiB
# checked with -j $(nproc) against hashing them with the same options and against rhash -c.
# Medians of alternating runs; the ratios are printed with the number of cores.
# Usage: scripts/bench-check.sh [--rows big,hash,rhash]
# Environment: BUILD_DIR (default: build-bench in the source tree; built when needed),
#   JOBS (build jobs, default 4), BENCH_RUNS (default 5), BENCH_BIG_MIB (default 1024),
#   BENCH_DATA (folder for the test files, kept for the next run; default
#   $TMPDIR/digestor-bench-data).
# Exit status: 1 when a check fails or a target is missed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIGESTOR_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target digestor-cli --parallel "${JOBS:-4}" >/dev/null

# The lists are kept with the data; one written for a big file of another size names that
# file, and is written anew.
data=${BENCH_DATA:-${TMPDIR:-/tmp}/digestor-bench-data}
if [ -f "$data/big.SHA256SUMS" ] && ! grep -q " big-${BENCH_BIG_MIB:-1024}\$" "$data/big.SHA256SUMS"; then
  rm -f "$data/big.SHA256SUMS"
fi

echo "digestor-cli --check ($(nproc) cores; $(uptime | sed 's/.*load/load/'))"
exec python3 "$root/bench/check_table.py" --cli "$build/src/cli/digestor-cli" --runs "${BENCH_RUNS:-5}" \
  --big-mib "${BENCH_BIG_MIB:-1024}" ${BENCH_DATA:+--data "$BENCH_DATA"} "$@"
