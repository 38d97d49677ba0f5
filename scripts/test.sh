#!/usr/bin/env bash
# Builds Digestor and runs every test: the normal build, the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, the worker tests under
# ThreadSanitizer, and a short fuzzing run. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

bash scripts/install-deps.sh test

export LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen

build_and_test() {  # folder, ctest filter (may be empty), extra cmake arguments...
  local dir=$1 filter=$2
  shift 2
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIGESTOR_BUILD_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  if [ -n "$filter" ]; then
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" -R "$filter"
  else
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  fi
}

echo "== tests"
build_and_test build "" -DCMAKE_BUILD_TYPE=Release

echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build-asan "" -DDIGESTOR_SANITIZE=address,undefined

echo "== worker tests with ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp" \
  build_and_test build-tsan "^(worker|cli)_" -DDIGESTOR_SANITIZE=thread

if [ -x scripts/run-fuzz.sh ]; then
  echo "== fuzzing"
  bash scripts/run-fuzz.sh
fi
echo "== all tests passed"
