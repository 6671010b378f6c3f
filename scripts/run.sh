#!/usr/bin/env bash
# Installs what is missing, builds and starts the editor:  scripts/run.sh [FILE]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TALDRIX_BUILD:-$root/build}"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release
exec "$build/app/taldrix" "$@"
