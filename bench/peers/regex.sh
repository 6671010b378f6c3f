#!/usr/bin/env bash
# Runs bench_regex and prints the ratio of our engine's time to each peer's
# (ours / peer: above 1 means slower than the peer) for every benchmark.
#   TALDRIX_BUILD_DIR=<build with -DTALDRIX_BENCH=ON> bench/peers/regex.sh [benchmark args...]
set -euo pipefail
build="${TALDRIX_BUILD_DIR:-build-bench}"
json="$(mktemp)"
trap 'rm -f "$json"' EXIT
# Medians of five runs: the machines are shared and single runs are noisy.
"$build/bench/bench_regex" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json "$@" >/dev/null
python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
peers = {"0": "ours", "1": "PCRE2", "2": "PCRE2 JIT", "3": "Oniguruma"}
times = {}
for r in runs:
    if r.get("run_type") == "aggregate" and r.get("aggregate_name") != "median":
        continue
    name, peer = r["run_name"].split("/peer:")
    times.setdefault(name, {})[peers[peer]] = r["real_time"]
print("| benchmark (median of 5) | ours (ms) | PCRE2 (ms) | PCRE2 JIT (ms) | Oniguruma (ms) | ours/PCRE2 | ours/JIT | ours/Oniguruma |")
print("|---|---|---|---|---|---|---|---|")
for name, t in times.items():
    o = t["ours"]
    print(f"| {name[3:]} | {o:.1f} | {t['PCRE2']:.1f} | {t['PCRE2 JIT']:.1f} | {t['Oniguruma']:.1f} "
          f"| {o / t['PCRE2']:.2f} | {o / t['PCRE2 JIT']:.2f} | {o / t['Oniguruma']:.2f} |")
PY
