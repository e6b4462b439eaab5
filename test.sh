#!/usr/bin/env bash
# Installs what is missing, builds the test configuration under
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
#   ./test.sh            all tests
#   ./test.sh -R REGEX   only the tests whose names match
#   ./test.sh --fuzz     also build the fuzz targets (clang) and run each briefly
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

fuzz=0
args=()
for a in "$@"; do
  if [ "$a" = "--fuzz" ]; then fuzz=1; else args+=("$a"); fi
done

jobs=$(nproc)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DORB_SANITIZE=ON -DORB_TESTS=ON >/dev/null
cmake --build build-test -j"$jobs"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 300 "${args[@]}"

if [ "$fuzz" = 1 ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORB_FUZZ=ON \
      -DORB_TESTS=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs" --target orb_fuzz_all
  for t in build-fuzz/fuzz/fuzz_*; do
    [ -x "$t" ] || continue
    name="$(basename "$t" | sed 's/^fuzz_//')"
    seeds="fuzz/corpus/$name"
    # New inputs go to a working corpus in the build folder; the committed
    # seeds are only read.
    work="build-fuzz/corpus/$name"
    mkdir -p "$seeds" "$work"
    echo "fuzz: $(basename "$t")"
    "$t" -max_total_time=30 -rss_limit_mb=2048 "$work" "$seeds"
  done
fi
