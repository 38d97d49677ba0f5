# Shell functions of the benchmark scripts; sourced, not run.
# Environment: BUILD_DIR (default: build-bench in the source tree), JOBS (default 4).

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_build_dir=${BUILD_DIR:-$bench_root/build-bench}

# bench_build TARGET...: installs what the benchmarks need, configures the Release tree
# with the benchmarks and builds the targets named.
bench_build() {
  "$bench_root/scripts/install-deps.sh" bench
  cmake -S "$bench_root" -B "$bench_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DDIGESTOR_BUILD_BENCH=ON -DDIGESTOR_BUILD_TESTS=OFF >/dev/null
  cmake --build "$bench_build_dir" --target "$@" --parallel "${JOBS:-4}"
}

# bench_exec_window PROGRAM ARG...: replaces the shell by a window benchmark, under Xvfb
# when there is no display and xvfb-run is installed, else on the offscreen platform.
bench_exec_window() {
  export LANG=${LANG:-C.UTF-8}
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb "$@"
  fi
  exec env QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$@"
}
