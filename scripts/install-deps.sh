#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run.
# Idempotent: does nothing when every package is present, and runs
# apt-get update only when something has to be installed.
#   scripts/install-deps.sh             everything: build, tests, benchmarks, fuzzing, packaging
#   scripts/install-deps.sh --runtime   only what running the two programs needs (the
#                                       libraries the package orb-tarif depends on)
set -euo pipefail

runtime=(
  libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins qt6-translations-l10n
  libsqlite3-0 libcurl4 libpugixml1v5 libpq5
)

packages=(
  build-essential cmake pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev qt6-translations-l10n
  libsqlite3-dev sqlite3
  libpq-dev postgresql-15
  libcurl4-openssl-dev libssl-dev
  libpugixml-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pyftpdlib python3-openssl python3-xlrd
  libxml2-utils
  xvfb xauth
  clang libclang-rt-14-dev clang-format
  desktop-file-utils appstream
)

case "${1:-}" in
  "") ;;
  --runtime) packages=("${runtime[@]}") ;;
  *) echo "usage: install-deps.sh [--runtime]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
