#!/usr/bin/env bash
# Builds the Debian package orb-tarif: a Release build without tests in
# build-pkg, installed under /usr, packed by CPack. Prints the package's path
# as its last line.
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DORB_TESTS=OFF -DORB_SANITIZE=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}" >/dev/null
cmake --build build-pkg -j"$jobs"
rm -f build-pkg/orb-tarif_*.deb
(cd build-pkg && cpack -G DEB >/dev/null)
ls "$PWD"/build-pkg/orb-tarif_*.deb
