#!/usr/bin/env bash
# The console panel beside a terminal: tools/taldrix-console makes the main window, types
# `seq 1 200000` into its console and ends when every line is in the view; xterm runs the
# same command. Both run under one xvfb-run X server, timed by hyperfine; the start alone
# (an empty comment line, `xterm -e true`) is timed too. bench/peers/runner.sh gives the
# runner's own figure, without a window.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/taldrix-console"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine xterm xvfb-run python3 seq; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done
if [ -z "${TALDRIX_CONSOLE_UNDER_X:-}" ]; then
  TALDRIX_CONSOLE_UNDER_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
lines=200000
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

got="$("$tool" "seq 1 $lines")"
# The echo of the command, every line, and the empty one after the last break.
[ "$got" = "$((lines + 2))" ] || { echo "the console view held $got lines, expected $((lines + 2))" >&2; exit 1; }

hyperfine -N --warmup 1 --runs 10 --style none --export-json "$work/h.json" \
  "$tool 'seq 1 $lines'" "xterm -e seq 1 $lines" "$tool //" "xterm -e true" >/dev/null
python3 - "$work/h.json" "$lines" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
lines = int(sys.argv[2])
ours, peer, ours0, peer0 = (x["mean"] for x in r)
print("| input | console panel ms | xterm ms | ratio (ours/peer) | panel lines/s | xterm lines/s |")
print("|---|---|---|---|---|---|")
print("| seq 1 %d | %.1f | %.1f | %.2f | %.0f | %.0f |" % (lines, ours * 1000, peer * 1000, ours / peer, lines / (ours - ours0), lines / (peer - peer0)))
print("| start only | %.1f | %.1f | %.2f | | |" % (ours0 * 1000, peer0 * 1000, ours0 / peer0))
PY
