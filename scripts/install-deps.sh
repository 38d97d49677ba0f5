#!/usr/bin/env bash
# Installs the Debian 12 packages Digestor needs to build, test and benchmark.
# Usage: scripts/install-deps.sh [run|test|bench|all]
#   run   - compiler, CMake, Qt 6 (enough to build and start the program)
#   test  - run + GoogleTest, libcrypto (cross-checks), clang (sanitizers, fuzzing), Xvfb
#   bench - test + Google Benchmark, zlib, Crypto++ (reference implementations)
set -euo pipefail

what=${1:-all}
pkgs=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins libgl-dev
      qt6-translations-l10n)
case "$what" in
  run) ;;
  test) pkgs+=(googletest libgtest-dev libgmock-dev libssl-dev zlib1g-dev clang libclang-rt-14-dev xvfb xauth imagemagick) ;;
  bench|all) pkgs+=(googletest libgtest-dev libgmock-dev libssl-dev clang libclang-rt-14-dev xvfb xauth
                    libbenchmark-dev zlib1g-dev libcrypto++-dev rhash openssl) ;;
  *) echo "usage: $0 [run|test|bench|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
