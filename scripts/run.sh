#!/usr/bin/env bash
# Builds Digestor and starts it; arguments are passed on (paths to hash, --LANG=de ...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DDIGESTOR_BUILD_TESTS=OFF >/dev/null
cmake --build build-run -j "$(nproc)"
exec build-run/src/app/digestor "$@"
