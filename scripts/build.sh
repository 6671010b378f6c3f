#!/usr/bin/env bash
# Configures and builds one build tree. Used by run.sh, test.sh and bench.sh.
#   scripts/build.sh <build-dir> [cmake options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"; shift
"$root/scripts/install-deps.sh"
jobs="${TALDRIX_JOBS:-$(nproc)}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
else
  cmake "$build" "$@" >/dev/null
fi
cmake --build "$build" -j "$jobs"
