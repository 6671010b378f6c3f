#!/usr/bin/env bash
# The runner's capture (tools/taldrix-run --count: a pipe read by the runner, cut into
# lines and decoded) beside a plain pipe into `wc -l`, on the output of `seq 1 1000000`.
# Prints hyperfine's means and the callgrind instruction counts of the whole process tree
# of one run each (seq included on both sides), the ratio ours / peer and the lines per second of each side;
# `taldrix-run --count true` is timed as well, to show what the tool's own start (loading
# Qt and the program's libraries) takes of the figure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/taldrix-run"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine valgrind python3 seq wc; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done
lines=1000000
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

got="$("$tool" --count seq 1 "$lines")"
# Every line and the empty last one the runner always hands over.
[ "$got" = "$((lines + 1))" ] || { echo "taldrix-run counted $got lines, expected $((lines + 1))" >&2; exit 1; }

# Instructions of every process of one run, summed.
instructions() {
  rm -f "$work"/cg.*
  valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$work/cg.%p" "$@" >/dev/null 2>&1
  cat "$work"/cg.* | awk '/^summary:/ {s += $2} END {print s}'
}
our_ir="$(instructions "$tool" --count seq 1 "$lines")"
peer_ir="$(instructions sh -c "seq 1 $lines | wc -l")"

hyperfine -N --warmup 2 --runs 20 --style none --export-json "$work/h.json" \
  "$tool --count seq 1 $lines" "sh -c 'seq 1 $lines | wc -l'" "$tool --count true" "sh -c 'true | wc -l'" >/dev/null
python3 - "$work/h.json" "$lines" "$our_ir" "$peer_ir" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
lines = int(sys.argv[2])
ours, peer, ours0, peer0 = (x["mean"] for x in r)
print("| input | taldrix-run ms | seq \\| wc -l ms | ratio (ours/peer) | taldrix-run lines/s | wc -l lines/s |")
print("|---|---|---|---|---|---|")
print("| seq 1 %d | %.1f | %.1f | %.2f | %.0f | %.0f |" % (lines, ours * 1000, peer * 1000, ours / peer, lines / ours, lines / peer))
print("| start only (`true`) | %.1f | %.1f | %.2f | | |" % (ours0 * 1000, peer0 * 1000, ours0 / peer0))
our_ir, peer_ir = int(sys.argv[3]), int(sys.argv[4])
print()
print("| instructions (all processes) | taldrix-run | seq \\| wc -l | ratio (ours/peer) |")
print("|---|---|---|---|")
print("| seq 1 %d | %d | %d | %.2f |" % (lines, our_ir, peer_ir, our_ir / peer_ir))
PY
