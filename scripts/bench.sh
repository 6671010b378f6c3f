#!/usr/bin/env bash
# Builds in Release with the benchmarks and runs them and the peer comparisons.
#   scripts/bench.sh [--smoke]   (--smoke: one short pass, to check they still run)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TALDRIX_BENCH_BUILD:-$root/build-bench}"
# Peers and benchmark-only libraries (bench/deps.txt) are installed by build.sh for
# -DTALDRIX_BENCH=ON.
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DTALDRIX_BENCH=ON -DTALDRIX_TESTS=OFF
smoke=0
[ "${1:-}" = "--smoke" ] && smoke=1
shopt -s nullglob
for b in "$build"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue  # not the autogen folders
  echo "== $(basename "$b")"
  if [ $smoke = 1 ]; then "$b" --benchmark_min_time=0.01; else "$b"; fi
done
if [ $smoke = 0 ]; then
  for p in "$root"/bench/peers/*.sh; do
    echo "== $(basename "$p")"
    TALDRIX_BUILD_DIR="$build" bash "$p"
  done
fi
