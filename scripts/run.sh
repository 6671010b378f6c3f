#!/usr/bin/env bash
# Installs what is missing, builds the program alone and starts it:  scripts/run.sh [FILE]
# Its own build folder (TALDRIX_RUN_BUILD, default build-run/) in Release without tests,
# benchmarks or fuzzers, and only the taldrix target: a second start with nothing changed
# neither configures nor links.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TALDRIX_RUN_BUILD:-$root/build-run}"
"$root/scripts/build.sh" "$build" --target taldrix \
  -DCMAKE_BUILD_TYPE=Release -DTALDRIX_TESTS=OFF -DTALDRIX_BENCH=OFF -DTALDRIX_FUZZ=OFF -DTALDRIX_SANITIZE=
exec "$build/app/taldrix" "$@"
