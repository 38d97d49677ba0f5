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

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}

"$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDIGESTOR_BUILD_BENCH=ON -DDIGESTOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_window_verify digestor-cli --parallel "${JOBS:-4}"

args=(--cli "$build/src/cli/digestor-cli" --data "${BENCH_DATA:-/tmp/digestor-bench-verify}" "$@")
export LANG=${LANG:-C.UTF-8}
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb "$build/bench/bench_window_verify" "${args[@]}"
fi
exec env QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/bench_window_verify" "${args[@]}"
