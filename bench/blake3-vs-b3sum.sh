#!/usr/bin/env bash
# BLAKE3 of a 1 GiB file in the page cache, whole processes: digestor-cli --type BLAKE3
# against b3sum on one thread and on all cores. Best of three runs each; the file lives
# in a temporary folder that is removed afterwards.
# Usage: bench/blake3-vs-b3sum.sh [path to digestor-cli]   (default: build/src/cli/digestor-cli)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cli=${1:-$root/build/src/cli/digestor-cli}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file=$dir/data.bin
head -c 1073741824 /dev/urandom > "$file"
cat "$file" > /dev/null

best() {  # best wall time in seconds of three runs of the command
  local best=999 t
  for _ in 1 2 3; do
    t=$( { /usr/bin/time -f %e "$@" > /dev/null; } 2>&1 | tail -1)
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (b < a) ? b : a }')
  done
  echo "$best"
}

ours=$("$cli" --type BLAKE3 "$file" | cut -d' ' -f1)
theirs=$(b3sum --no-names "$file")
[ "$ours" = "$theirs" ] || { echo "digest differs: $ours vs $theirs" >&2; exit 1; }

t_cli=$(best "$cli" --type BLAKE3 "$file")
t_one=$(best b3sum --num-threads 1 "$file")
t_all=$(best b3sum "$file")
printf '%-34s %8s s\n' "digestor-cli --type BLAKE3" "$t_cli" "b3sum --num-threads 1" "$t_one" "b3sum (all cores)" "$t_all"
awk -v c="$t_cli" -v o="$t_one" -v a="$t_all" 'BEGIN {
  printf "one thread: %.2f x the time of b3sum (target <= 1.1)\n", c / o
  printf "all cores:  %.2f x the time of b3sum (target <= 1.1)\n", c / a }'
