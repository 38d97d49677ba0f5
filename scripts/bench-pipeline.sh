#!/usr/bin/env bash
# Hashes one file of random bytes (1 GiB by default) through the digestor pipeline, the
# one-thread digestor list, rhash and openssl, and prints the median times and ratios.
# Usage: scripts/bench-pipeline.sh [RUNS [ROWS]]   (ROWS e.g. eight,SHA256,all)
# Environment: SIZE_MIB (default 1024), BUILD_DIR (default: build-bench), JOBS (default 4).
set -euo pipefail

. "$(dirname "${BASH_SOURCE[0]}")/bench-common.sh"
bench_build bench_pipeline

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
head -c "$((${SIZE_MIB:-1024} << 20))" /dev/urandom > "$dir/data"
cat "$dir/data" > /dev/null  # into the page cache: every side reads from memory
"$bench_build_dir/bench/bench_pipeline" "$dir/data" "$@"
