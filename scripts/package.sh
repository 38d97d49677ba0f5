#!/usr/bin/env bash
# Builds the two Debian packages into the top folder (installs the packages it needs when
# missing): digestor-cli_<version>_<arch>.deb, the command line, and digestor_<version>_<arch>.deb,
# the window, which depends on it. Install both with: apt install ./digestor-cli_*.deb ./digestor_*.deb
# (the command line alone: apt install ./digestor-cli_*.deb).
# DIGESTOR_JOBS sets the build's parallel jobs (default: every core).
# The last two lines of its output are the packages' paths, digestor-cli's first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
build=build-package
# Debian's hardening and reproducibility flags, as a package built by Debian gets them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DDIGESTOR_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "${DIGESTOR_JOBS:-$(nproc)}"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
for package in digestor-cli digestor; do
  deb=$(cd "$build" && ls "${package}"_*.deb)
  cp "$build/$deb" .
  echo "$PWD/$deb"
done
