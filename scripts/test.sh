#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   scripts/test.sh [ctest options]
# Build folder: TALDRIX_BUILD (default build/), Release with the tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TALDRIX_BUILD:-$root/build}"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DTALDRIX_TESTS=ON
cd "$build"

# As root, file modes bind nobody: the tests of refused files run as a throw-away
# unprivileged user made here and removed afterwards (platform/testing/Unprivileged.h).
if [ "$(id -u)" = 0 ] && [ -z "${TALDRIX_TEST_USER:-}" ] && command -v useradd >/dev/null; then
  user="taldrix-test-$$"
  if useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" 2>/dev/null; then
    trap 'userdel "$user" 2>/dev/null || true' EXIT
    export TALDRIX_TEST_USER="$user"
  fi
fi
ctest --output-on-failure -j "${TALDRIX_JOBS:-$(nproc)}" --timeout 600 "$@"
