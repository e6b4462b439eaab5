#!/usr/bin/env bash
# Installs what is missing, builds the programs and opens the desktop program
# on a ready demo data folder (./demo, created on the first run).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORB_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
if [ ! -d demo ]; then
  ./build/src/app/orb-tarif-cli demo demo || true
fi
cd demo 2>/dev/null || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$OLDPWD/build/src/app/orb-tarif" "$@"
fi
exec "$OLDPWD/build/src/app/orb-tarif" "$@"
