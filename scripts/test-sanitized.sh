#!/usr/bin/env bash
# Builds a Debug tree with AddressSanitizer, UndefinedBehaviorSanitizer and leak detection into
# build-asan/ and runs every test in it, or builds and runs only the test programs named (engine,
# dialogs, fuzz ...). A report fails the test that made it.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=${BUILD_DIR:-build-asan} BUILD_TYPE=Debug
# Line tables are all a report needs; full debug information only slows the build.
export CMAKE_ARGS="-DKELVOR_SANITIZE=ON -DKELVOR_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 ${CMAKE_ARGS:-}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The generated resources are the same in every tree: a new one starts from the Release tree's, and
# the generator redoes only what changed since.
if [ -d build/resgen ] && [ ! -e "$BUILD_DIR/resgen" ]; then
  mkdir -p "$BUILD_DIR"
  cp -a build/Resources build/resgen "$BUILD_DIR/"
fi
exec ./scripts/test.sh "$@"
