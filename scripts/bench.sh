#!/usr/bin/env bash
# Builds in Release with the benchmarks and runs them and the peer comparisons.
#   scripts/bench.sh [--smoke]   (--smoke: one short pass, to check they still run)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TALDRIX_BENCH_BUILD:-$root/build-bench}"
# Peers and benchmark-only libraries: bench/deps.txt, one package per line ("#" comments).
if [ -f "$root/bench/deps.txt" ]; then
  mapfile -t bench_pkgs < <(sed 's/#.*//' "$root/bench/deps.txt" | tr -s ' \t' '\n' | sed '/^$/d')
  need=()
  for p in "${bench_pkgs[@]}"; do
    dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || need+=("$p")
  done
  if [ ${#need[@]} -gt 0 ]; then
    sudo_cmd=""; [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
  fi
fi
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
