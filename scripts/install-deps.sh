#!/usr/bin/env bash
# Installs the Debian 12 packages Digestor needs to build, test and benchmark.
# Usage: scripts/install-deps.sh [run|test|bench|all|package|package-test]
#   run   - build and start the program
#   test  - run + what scripts/test.sh needs (its package stage included)
#   package - run + what scripts/package.sh needs to build the Debian package
#   package-test - package + the checkers of scripts/test-package.sh
#   bench - run + what scripts/bench.sh and scripts/bench-window.sh need
#   all   - everything above
# Each list holds one package per line, with what needs it; add a package to the list of
# the mode that first needs it.
set -euo pipefail

run_pkgs=(
  build-essential        # g++ 12; its libasan, libubsan and libtsan serve the sanitizer stages
  cmake
  ninja-build
  qt6-base-dev           # Qt Core, Gui, Widgets, Test and the offscreen platform
  qt6-base-dev-tools     # rcc for the compiled-in icons
  qt6-svg-dev            # the SVG icons and their icon engine
  qt6-translations-l10n  # Qt's own texts in the user's language (qtbase_*.qm)
  libssl-dev             # libcrypto: SHA3-256, SHA3-512, BLAKE2b, BLAKE2s
  libxxhash-dev          # libxxhash: XXH3, XXH128, XXH32, XXH64
  libb2-dev              # libb2: BLAKE2b-256 (OpenSSL 3.0's EVP has only BLAKE2b-512)
  pkg-config             # finds libxxhash and libb2
)
test_pkgs=(
  libgtest-dev           # GoogleTest
  python3                # the check that the sources include each other in no circle
  zlib1g-dev             # zlib: reference CRC-32 in the engine and worker tests
  clang                  # the fuzz targets
  libclang-rt-14-dev     # libFuzzer and clang's sanitizer runtimes
  cksfv                  # the tools whose checksum files are read and written in the tests
  rhash
  b3sum                  # BLAKE3 reference digests and checksum files
  xxhash                 # xxhsum: XXH3 and XXH128 reference digests and checksum files
  hashdeep               # hashdeep and md5deep: the lists of their own layout the reader reads
)
package_pkgs=(
  dpkg-dev               # dpkg-shlibdeps computes the package's dependencies
  file
)
package_test_pkgs=(
  lintian
  appstream              # appstreamcli validates the metainfo file
  desktop-file-utils     # desktop-file-validate
  shared-mime-info
  libglib2.0-bin         # gio info: the MIME type an installed copy gives a file name
  man-db                 # checks the man pages
  xvfb                   # the installed window runs on a virtual display with a window manager
  xauth
  openbox
  wmctrl                 # closes that window so that it saves its settings
  strace                 # shows which Languages folder the installed program opens
  imagemagick            # import: screenshots of the window on the virtual display
  qt6-gtk-platformtheme  # the window under a GTK desktop theme, GTK_THEME=Adwaita:dark among them
  xdotool                # presses keys in the window on the virtual display for its screenshots
)
bench_pkgs=(
  libbenchmark-dev       # Google Benchmark
  libssl-dev             # OpenSSL, zlib and Crypto++: the references of the benchmark
  zlib1g-dev
  libcrypto++-dev
  pkg-config             # finds Crypto++
  xvfb                   # bench-window.sh runs the window on a virtual display
  xauth
  rhash                  # the whole-process references: rhash and openssl dgst
  openssl
  python3                # runs the whole-process table
  time                   # /usr/bin/time: the table's peak memory
  linux-perf             # perf: profiles of the check's main thread against hashing's
)

what=${1:-all}
pkgs=("${run_pkgs[@]}")
case "$what" in
  run) ;;
  test) pkgs+=("${test_pkgs[@]}" "${package_pkgs[@]}" "${package_test_pkgs[@]}") ;;
  bench) pkgs+=("${bench_pkgs[@]}") ;;
  package) pkgs+=("${package_pkgs[@]}") ;;
  package-test) pkgs+=("${package_pkgs[@]}" "${package_test_pkgs[@]}") ;;
  all) pkgs+=("${test_pkgs[@]}" "${bench_pkgs[@]}" "${package_pkgs[@]}" "${package_test_pkgs[@]}") ;;
  *) echo "usage: $0 [run|test|bench|all|package|package-test]" >&2; exit 2 ;;
esac

missing=()
for p in $(printf '%s\n' "${pkgs[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
