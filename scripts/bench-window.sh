#!/usr/bin/env bash
# Benchmarks the main window against digestor-cli: a folder of 100,000 small files and a
# 1 GiB file dropped on the real window, the time to "Finished" beside digestor-cli's time
# on the same input in the same run, and the longest stall of the window's event loop.
# Targets: window <= 1.10 x digestor-cli, longest gap between 10 ms timer ticks <= 100 ms.
# Usage: scripts/bench-window.sh [bench_window options, e.g. --rounds 3 --types MD5,SHA1]
# Environment: BUILD_DIR (default: build-bench in the source tree), JOBS (default 4),
#              BENCH_DATA (default /tmp/digestor-bench-window; the input is made once).
# Runs under Xvfb when there is no display and xvfb-run is installed, else offscreen.
set -euo pipefail

. "$(dirname "${BASH_SOURCE[0]}")/bench-common.sh"
bench_build bench_window digestor-cli
bench_exec_window "$bench_build_dir/bench/bench_window" --cli "$bench_build_dir/src/cli/digestor-cli" \
  --data "${BENCH_DATA:-/tmp/digestor-bench-window}" "$@"
