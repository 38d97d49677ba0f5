#!/usr/bin/env bash
# Benchmarks digestor-cli --check against sha256sum -c on the same list in the same run:
# a file of random bytes (1 GiB by default) in a temporary folder, its SHA-256 list
# written by sha256sum, the page cache warmed, then both checks timed in turns (the order
# alternating from round to round) and the median of the per-round time ratios printed.
# Target: digestor-cli --check <= 1.05 x sha256sum -c; the exit status is 1 above it.
# Usage: scripts/bench-check.sh
# Environment: BUILD_DIR (default: build-bench in the source tree; built when needed),
#              JOBS (default 4), ROUNDS (default 9), SIZE_MIB (default 1024),
#              TARGET (default 1.05), BENCH_DIR (where the temporary folder goes).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
rounds=${ROUNDS:-9}
size_mib=${SIZE_MIB:-1024}
target=${TARGET:-1.05}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIGESTOR_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target digestor-cli --parallel "${JOBS:-4}" >/dev/null
cli=$build/src/cli/digestor-cli

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/bench-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
head -c $((size_mib * 1024 * 1024)) /dev/urandom >"$work/data.bin"
(cd "$work" && sha256sum data.bin >SHA256SUMS)
cat "$work/data.bin" >/dev/null  # the page cache holds the file from now on

# Seconds one check of the list takes; the check must pass.
time_check() {
  local start end
  start=$EPOCHREALTIME
  (cd "$work" && "$@" SHA256SUMS >/dev/null) || { echo "check failed: $*" >&2; exit 2; }
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", e - s }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours=() theirs=() ratios=()
for ((r = 1; r <= rounds; r++)); do
  if ((r % 2)); then
    o=$(time_check "$cli" --check)
    t=$(time_check sha256sum -c)
  else
    t=$(time_check sha256sum -c)
    o=$(time_check "$cli" --check)
  fi
  ours+=("$o") theirs+=("$t")
  ratios+=("$(awk -v o="$o" -v t="$t" 'BEGIN { printf "%.4f\n", o / t }')")
  printf 'round %d: digestor-cli --check %ss, sha256sum -c %ss, ratio %s\n' "$r" "$o" "$t" "${ratios[-1]}"
done

med_ours=$(printf '%s\n' "${ours[@]}" | median)
med_theirs=$(printf '%s\n' "${theirs[@]}" | median)
med_ratio=$(printf '%s\n' "${ratios[@]}" | median)
mib_s=$(awk -v s="$med_ours" -v m="$size_mib" 'BEGIN { printf "%.0f", m / s }')
printf 'median: digestor-cli --check %ss (%s MiB/s), sha256sum -c %ss\n' "$med_ours" "$mib_s" "$med_theirs"
printf 'median ratio digestor-cli / sha256sum: %s (target <= %s)\n' "$med_ratio" "$target"
awk -v r="$med_ratio" -v t="$target" 'BEGIN { exit !(r <= t) }'
