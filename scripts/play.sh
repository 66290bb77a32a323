#!/usr/bin/env bash
# Builds the game and starts it; arguments go to the game (for example --headless --seconds 5).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
exec "${BUILD_DIR:-build}/kelvor" "$@"
