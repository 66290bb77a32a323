#!/usr/bin/env bash
# Builds and runs every test, or builds and runs only the test programs named (the folders of tests/:
# engine, game, fuzz ...). Each program runs whole, in a fresh shuffled order whose seed it prints.
# It builds what the tests run and no more: ./scripts/build.sh builds the benchmarks too.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
for program in "$@"; do
  targets+=("test_$program")
done
[ $# -gt 0 ] || targets=(all_tests)
./scripts/build.sh "${targets[@]}"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
selection=()
[ $# -eq 0 ] || selection=(-L "^($(IFS='|' && echo "$*"))\$")
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" "${selection[@]}"
