#!/usr/bin/env bash
# Compiles every source file and every header of the game, its tests and its benchmarks alone, with
# the project's flags and warnings, so that a file leaning on an include that a batch-mate or the
# precompiled umbrella header brings fails here and not in someone's file-by-file build. A header
# that a source includes first is compiled alone by that source, and a source with a header of its
# own (the same name beside it) must include that header first. Clang by default, which adds its own
# warnings to GCC's; CXX=g++ checks with GCC. Only the front end runs (-fsyntax-only), on every core:
# it configures a tree file by file without the build's precompiled headers (BUILD_DIR, by default
# build-alone-<compiler>/) and builds nothing in it but, with Clang, the umbrella header precompiled
# for the files that begin with it, which reads the same as parsing it there.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
compiler=${CXX:-clang++}
build_dir=${BUILD_DIR:-build-alone-${compiler##*/}}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler" \
    -DKELVOR_BATCH=OFF -DKELVOR_PCH=OFF >/dev/null
exec python3 scripts/compiles_alone.py "$build_dir/compile_commands.json" . "${JOBS:-$(nproc)}"
