#!/usr/bin/env bash
# The runner's capture (tools/taldrix-run --count: a pipe read by the runner, cut into
# lines and decoded) beside a plain pipe into `wc -l`, on the output of `seq 1 1000000`.
# Prints hyperfine's means, the ratio ours / peer and the lines per second of each side;
# `taldrix-run --count true` is timed as well, so the tool's own start (loading Qt and the
# program's libraries) can be told from the cost of the lines.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/taldrix-run"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine python3 seq wc; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done
lines=1000000
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

got="$("$tool" --count seq 1 "$lines")"
# Every line and the empty last one the runner always hands over.
[ "$got" = "$((lines + 1))" ] || { echo "taldrix-run counted $got lines, expected $((lines + 1))" >&2; exit 1; }

hyperfine -N --warmup 2 --runs 10 --style none --export-json "$work/h.json" \
  "$tool --count seq 1 $lines" "sh -c 'seq 1 $lines | wc -l'" "$tool --count true" "sh -c 'true | wc -l'" >/dev/null
python3 - "$work/h.json" "$lines" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
lines = int(sys.argv[2])
ours, peer, ours0, peer0 = (x["mean"] for x in r)
print("| input | taldrix-run ms | seq \\| wc -l ms | ratio (ours/peer) | taldrix-run lines/s | wc -l lines/s |")
print("|---|---|---|---|---|---|")
print("| seq 1 %d | %.1f | %.1f | %.2f | %.0f | %.0f |" % (lines, ours * 1000, peer * 1000, ours / peer, lines / ours, lines / peer))
lo, lp = max(ours - ours0, 1e-6), max(peer - peer0, 1e-6)
print("| same, start subtracted (true: %.1f / %.1f ms) | %.1f | %.1f | %.2f | %.0f | %.0f |"
      % (ours0 * 1000, peer0 * 1000, lo * 1000, lp * 1000, lo / lp, lines / lo, lines / lp))
PY
