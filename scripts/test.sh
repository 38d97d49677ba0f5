#!/usr/bin/env bash
# Builds Digestor and runs every test in five stages: the Release build; the same tests
# built with AddressSanitizer and UndefinedBehaviorSanitizer (leak checks on); the programs
# that start threads (CTest label "threads") under ThreadSanitizer; the fuzz targets
# (scripts/run-fuzz.sh); and the Debian package, built and checked unpacked
# (scripts/test-package.sh). Each stage prints its count and its processor time; the last
# line is the sum over all stages, "N passed, N failed[, N skipped]", and the exit status is 0
# only when nothing failed. A stage whose build fails, or that finds no tests, counts as one
# failure. Installs missing Debian packages first.
# Environment: JOBS (default: the number of processors); STAGES, a part of the default
# "release address thread fuzz package" to run only those stages.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc)}

bash scripts/install-deps.sh test || exit 1

export LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen

total_passed=0 total_failed=0 total_skipped=0
stage_passed=0 stage_failed=0 stage_skipped=0

# Sets cpu to the processor time (user + system, in seconds) of every finished child of
# this shell. The builtin must run in this shell: in a subshell it would count only the
# subshell's own children.
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
cpu=0
children_cpu() {
  times >"$times_file"
  cpu=$(tail -n 1 "$times_file" |
    awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } printf "%d", t }')
}

# CTest's JUnit report of one run: the counts of its <testsuite> element.
read_junit() {  # file
  local head
  head=$(tr '\n\t' '  ' <"$1" 2>/dev/null | grep -o '<testsuite [^>]*>' | head -n 1)
  attr() { sed -n "s/.* $1=\"\\([0-9]*\\)\".*/\\1/p" <<<"$head"; }
  local tests failures skipped disabled
  tests=$(attr tests) failures=$(attr failures) skipped=$(attr skipped) disabled=$(attr disabled)
  stage_failed=${failures:-0}
  stage_skipped=$(( ${skipped:-0} + ${disabled:-0} ))
  stage_passed=$(( ${tests:-0} - stage_failed - stage_skipped ))
}

# folder, ctest label ("" for all), build target ("" for all), extra cmake arguments...
build_and_test() {
  local dir=$1 label=$2 target=$3
  shift 3
  stage_passed=0 stage_failed=0 stage_skipped=0
  if ! cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIGESTOR_BUILD_TESTS=ON "$@" >/dev/null ||
     ! cmake --build "$dir" -j "$jobs" ${target:+--target "$target"}; then
    echo "build failed"
    stage_failed=1
    return
  fi
  local junit
  junit=$(cd "$dir" && pwd)/ctest-junit.xml  # ctest reads a relative name from the test folder
  rm -f "$junit"
  ctest --test-dir "$dir" --no-tests=error --output-on-failure -j "$jobs" --output-junit "$junit" \
    ${label:+-L "^$label\$"}
  local status=$?
  read_junit "$junit"
  # No tests, a crash of ctest or a test that the report does not show as failed.
  if [ "$status" -ne 0 ] && [ "$stage_failed" -eq 0 ]; then stage_failed=1; fi
}

# name, command...: runs one stage and adds its counts to the totals.
stage() {
  local name=$1
  shift
  echo "== $name"
  local cpu0 wall0=$SECONDS
  children_cpu
  cpu0=$cpu
  "$@"
  children_cpu
  local line="$stage_passed passed, $stage_failed failed"
  [ "$stage_skipped" -gt 0 ] && line+=", $stage_skipped skipped"
  echo "== $name: $line ($((cpu - cpu0)) s processor time, $((SECONDS - wall0)) s)"
  total_passed=$((total_passed + stage_passed))
  total_failed=$((total_failed + stage_failed))
  total_skipped=$((total_skipped + stage_skipped))
}

release() { build_and_test build "" "" -DCMAKE_BUILD_TYPE=Release; }

address() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build_and_test build-asan "" "" -DDIGESTOR_SANITIZE=address,undefined
}

# Only the programs labelled "threads" (tests/CMakeLists.txt builds them as tests_threads).
thread() {
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp" \
    build_and_test build-tsan threads tests_threads -DDIGESTOR_SANITIZE=thread
}

# A stage run by a script of its own, whose output holds one line "LABEL: N passed, N
# failed[, N skipped]": label, command... The stage fails when the line is missing or the
# script fails.
counted_script() {
  local label=$1
  shift
  stage_passed=0 stage_failed=0 stage_skipped=0
  local log
  log=$(mktemp)
  "$@" | tee "$log"
  local status=${PIPESTATUS[0]}
  local counts
  counts=$(sed -n "s/^$label: \([0-9]* passed, [0-9]* failed\(, [0-9]* skipped\)\?\)\$/\1/p" "$log" | tail -n 1)
  rm -f "$log"
  if [ -z "$counts" ]; then
    stage_failed=1
    return
  fi
  stage_passed=${counts%% passed*}
  stage_failed=${counts#*passed, }
  stage_failed=${stage_failed%% failed*}
  case $counts in *skipped) stage_skipped=${counts##*failed, } stage_skipped=${stage_skipped%% skipped} ;; esac
  if [ "$status" -ne 0 ] && [ "$stage_failed" -eq 0 ]; then stage_failed=1; fi
}

fuzz() { JOBS=$jobs counted_script "fuzz targets" bash scripts/run-fuzz.sh; }

# The Debian packages. scripts/test-package.sh ends with a bare count line, which gets a
# label here, so that the gate's closing line is the only bare one.
package_checks() {
  DIGESTOR_JOBS=$jobs bash scripts/test-package.sh | sed -u 's/^\([0-9]* passed, [0-9]* failed\(, [0-9]* skipped\)\?\)$/package checks: \1/'
}
package() { counted_script "package checks" package_checks; }

for s in ${STAGES:-release address thread fuzz package}; do
  case $s in
    release) stage "tests (Release)" release ;;
    address) stage "tests with AddressSanitizer and UndefinedBehaviorSanitizer" address ;;
    thread) stage "threaded tests with ThreadSanitizer" thread ;;
    fuzz) stage "fuzzing" fuzz ;;
    package) stage "Debian package" package ;;
    *) echo "unknown stage '$s'" >&2; total_failed=$((total_failed + 1)) ;;
  esac
done

line="$total_passed passed, $total_failed failed"
[ "$total_skipped" -gt 0 ] && line+=", $total_skipped skipped"
echo "$line"
[ "$total_failed" -eq 0 ]
