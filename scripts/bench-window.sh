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

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}

"$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDIGESTOR_BUILD_BENCH=ON -DDIGESTOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_window digestor-cli --parallel "${JOBS:-4}"

args=(--cli "$build/src/cli/digestor-cli" --data "${BENCH_DATA:-/tmp/digestor-bench-window}" "$@")
export LANG=${LANG:-C.UTF-8}
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb "$build/bench/bench_window" "${args[@]}"
fi
exec env QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/bench_window" "${args[@]}"
