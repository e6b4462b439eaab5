#!/usr/bin/env bash
# Installs what is missing, builds the programs and opens the desktop program
# on a ready demo data folder (./demo, created on the first run).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORB_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
gui="$root/build/src/app/orb-tarif"
cli="$root/build/src/app/orb-tarif-cli"
if [ ! -d demo ] && "$cli" --help 2>&1 | grep -q '^  demo '; then
  "$cli" demo demo
fi
[ -d demo ] && cd demo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$gui" "$@"
fi
exec "$gui" "$@"
