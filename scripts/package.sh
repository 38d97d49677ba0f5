#!/usr/bin/env bash
# Builds the Debian package digestor_<version>_<arch>.deb into the top folder (installs
# the packages it needs when missing). Install it with: apt install ./digestor_*.deb
# DIGESTOR_JOBS sets the build's parallel jobs (default: every core).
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
rm -f "$build"/digestor_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(cd "$build" && ls digestor_*.deb)
cp "$build/$deb" .
echo "$PWD/$deb"
