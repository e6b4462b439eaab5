#!/usr/bin/env bash
# Runs the benchmarks (all, or the one named: search, open, import, update,
# startup, store, xls, rates, vehicles, pg). Each prints, last, "NAME: ratio X (goal <= G)".
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DORB_TESTS=OFF -DORB_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  names=()
  for b in build-bench/bench/bench_*; do [ -x "$b" ] && names+=("$(basename "$b" | sed 's/^bench_//')"); done
fi
for n in "${names[@]}"; do
  exe="build-bench/bench/bench_$n"
  if [ ! -x "$exe" ]; then echo "bench: no benchmark named $n" >&2; exit 2; fi
  "$exe"
done
