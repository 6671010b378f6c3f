#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   scripts/test.sh [ctest options]
# Build folder: TALDRIX_BUILD (default build/), Release with the tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TALDRIX_BUILD:-$root/build}"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DTALDRIX_TESTS=ON
cd "$build"
ctest --output-on-failure -j "${TALDRIX_JOBS:-$(nproc)}" --timeout 600 "$@"
