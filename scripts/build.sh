#!/usr/bin/env bash
# Configures and builds one build tree. Used by run.sh, test.sh, bench.sh and .ci/run.
#   scripts/build.sh <build-dir> [--target NAME [NAME...]]... [cmake options...]
# Without --target everything is built. The packages the options need are installed first
# (scripts/install-deps.sh: the clang group for -DTALDRIX_FUZZ=ON, the cross compilers for
# test builds, bench/deps.txt for -DTALDRIX_BENCH=ON). CMake runs again only when the
# options differ from the last run; ninja itself reconfigures when a CMake file changed.
# TALDRIX_JOBS: parallel jobs (default: all cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"; shift
targets=()
options=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--target" ]; then
    # Every name up to the next option is a target, as with cmake --build.
    shift
    while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do targets+=("$1"); shift; done
  else
    options+=("$1"); shift
  fi
done

# The value an option will have: the last one given, else what the build tree already
# has, else the project's default.
option_value() {
  local name="$1" value="$2" o
  if [ -f "$build/CMakeCache.txt" ]; then
    value="$(sed -n "s/^$name:[A-Z]*=//p" "$build/CMakeCache.txt" | tail -n 1)"
    [ -n "$value" ] || value="$2"
  fi
  for o in "${options[@]}"; do
    case "$o" in -D"$name"=*|-D"$name":*=*) value="${o#*=}" ;; esac
  done
  case "${value^^}" in ON|1|TRUE|YES|Y) echo ON ;; *) echo OFF ;; esac
}
groups=()
[ "$(option_value TALDRIX_FUZZ OFF)" = ON ] && groups+=(fuzz)
[ "$(option_value TALDRIX_TESTS ON)" = ON ] && groups+=(shellext)
[ "$(option_value TALDRIX_BENCH OFF)" = ON ] && groups+=("$root/bench/deps.txt")
"$root/scripts/install-deps.sh" "${groups[@]}"

jobs="${TALDRIX_JOBS:-$(nproc)}"
stamp="$build/.taldrix-configure-options"
wanted="$(printf '%s\n' "$root" "${options[@]}")"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
  printf '%s\n' "$wanted" >"$stamp"
elif [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
  cmake "$build" "${options[@]}" >/dev/null
  printf '%s\n' "$wanted" >"$stamp"
fi
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$build" -j "$jobs" --target "${targets[@]}"
else
  cmake --build "$build" -j "$jobs"
fi
