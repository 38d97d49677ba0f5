#!/usr/bin/env bash
# BLAKE3 of a 1 GiB file in the page cache, whole processes: digestor-cli --type BLAKE3
# against b3sum, on one thread (both held to processor 0 by taskset, b3sum with
# --num-threads 1) and on all the processors this shell may use. The two programs of a
# row run in turns, RUNS times each, and the row shows the medians and their ratio; the
# read floor row is dd reading the file in 256 KiB blocks to /dev/null, what the worker's
# read() into its ring costs alone (b3sum maps the file instead).
# Usage: bench/blake3-vs-b3sum.sh [path to digestor-cli]   (default: build/src/cli/digestor-cli)
# Environment: RUNS (default 9); FILE, an existing file to hash instead of 1 GiB of
# random bytes in a temporary folder that is removed afterwards.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cli=${1:-$root/build/src/cli/digestor-cli}
runs=${RUNS:-9}
command -v b3sum > /dev/null || { echo "b3sum is not installed" >&2; exit 1; }
[ -x "$cli" ] || { echo "no digestor-cli at $cli" >&2; exit 1; }

if [ -n "${FILE:-}" ]; then
  file=$FILE
else
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  file=$dir/data.bin
  head -c 1073741824 /dev/urandom > "$file"
fi
cat "$file" > /dev/null

ours=$("$cli" --type BLAKE3 "$file" | cut -d' ' -f1)
theirs=$(b3sum --no-names "$file")
[ "$ours" = "$theirs" ] || { echo "digest differs: $ours vs $theirs" >&2; exit 1; }

# Seconds of one run of the command, from bash's clock (microseconds).
seconds() {
  local start=$EPOCHREALTIME
  "$@" > /dev/null 2>&1
  local end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", e - s }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# name, then the two commands separated by "--": runs them in turns and prints the row.
row() {
  local name=$1 a=() b=() t_a=() t_b=()
  shift
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  for ((i = 0; i < runs; i++)); do
    t_a+=("$(seconds "${a[@]}")")
    t_b+=("$(seconds "${b[@]}")")
  done
  local m_a m_b
  m_a=$(printf '%s\n' "${t_a[@]}" | median)
  m_b=$(printf '%s\n' "${t_b[@]}" | median)
  awk -v n="$name" -v a="$m_a" -v b="$m_b" \
    'BEGIN { printf "%-26s digestor-cli %7.3f s   b3sum %7.3f s   ratio %5.2f (target <= 1.1)\n", n, a, b, a / b }'
}

echo "file: $file ($(stat -c %s "$file") bytes), $runs runs each, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
row "one thread (taskset -c 0)" taskset -c 0 "$cli" --type BLAKE3 "$file" -- \
  taskset -c 0 b3sum --num-threads 1 "$file"
row "all cores ($(nproc))" "$cli" --type BLAKE3 "$file" -- b3sum "$file"
floor=()
for ((i = 0; i < runs; i++)); do floor+=("$(seconds dd if="$file" of=/dev/null bs=256K)"); done
printf '%-26s dd bs=256K   %7.3f s\n' "read floor" "$(printf '%s\n' "${floor[@]}" | median)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
