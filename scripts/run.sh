#!/usr/bin/env bash
# Builds Digestor and starts it; arguments are passed on (paths to hash).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIGESTOR_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/src/app/digestor ]; then
  exec build/src/app/digestor "$@"
fi
# Until the main window exists, the command-line front end is the program.
if [ $# -eq 0 ]; then
  exec build/src/cli/digestor-cli --help
fi
exec build/src/cli/digestor-cli "$@"
