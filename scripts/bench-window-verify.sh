#!/usr/bin/env bash
# Benchmarks verifying a checksum list in the main window against digestor-cli --check on
# the same list: 100,000 entries with 80,000 files missing, and a list of a million lines,
# with the longest stall of the window's event loop.
# Targets: window <= 2 x digestor-cli on the 100,000 entries, longest gap between 10 ms
# timer ticks <= 100 ms throughout.
# Usage: scripts/bench-window-verify.sh [bench_window_verify options, e.g. --rounds 1]
# Environment: BUILD_DIR (default: build-bench in the source tree), JOBS (default 4),
#              BENCH_DATA (default /tmp/digestor-bench-verify; the input is made once).
# Runs under Xvfb when there is no display and xvfb-run is installed, else offscreen.
set -euo pipefail

. "$(dirname "${BASH_SOURCE[0]}")/bench-common.sh"
bench_build bench_window_verify digestor-cli
bench_exec_window "$bench_build_dir/bench/bench_window_verify" --cli "$bench_build_dir/src/cli/digestor-cli" \
  --data "${BENCH_DATA:-/tmp/digestor-bench-verify}" "$@"
