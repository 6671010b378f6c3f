#!/usr/bin/env bash
# A five-item multi-replace group run over the whole of a generated 20 MB text
# (tools/multireplace/taldrix-multireplace: load a UTF-8 file into a headless editor, run
# the group as one change, write the text out) beside sed -E -f with the same five rules.
# The items run in five passes, one rule each, which is what sed's script does line by
# line; all rules are case-sensitive and none crosses a line, so the outputs must agree.
#
#   bench/peers/multireplace.sh        RUNS (default 3) runs per command after one warm-up
#
# Prints hyperfine's mean wall time and mean CPU time (user + system) of both, and the
# ratios ours / peer. The two outputs are compared byte for byte first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$(realpath -m "$build/tools/taldrix-multireplace")"
runs="${RUNS:-3}"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine sed python3; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# 20 MB of lines of made-up words, some with blanks at the end. Seeded, so every run works
# on the same text.
python3 - "$work/text.txt" <<'PY'
import random, sys
random.seed(61)
words = ["alpha", "beta", "gamma", "delta", "running", "jumping", "sing", "kettle", "lamp",
         "river", "stone", "window", "paper", "cloud", "orange", "violet", "engine", "ring",
         "route66", "b52", "x7"]
out, size = [], 0
while size < 20_000_000:
    line = " ".join(random.choice(words) for _ in range(7))
    if random.random() < 0.5:
        line += " needle"
    if random.random() < 0.3:
        line += random.choice(["  ", "\t", " \t "])
    out.append(line)
    size += len(line) + 1
open(sys.argv[1], "w").write("\n".join(out) + "\n")
PY
f="$work/text.txt"

# The same five rules for both: a word, a template, a line end, an alternative, a class.
cat >"$work/rules.sed" <<'SED'
s/needle/pin/g
s/([a-z]+)ing/\1ed/g
s/[ \t]+$//g
s/river|stone/water/g
s/[0-9]+/#/g
SED
cat >"$work/set.mrt" <<'MRT'
object Bench: TecMultiReplace
  Items = <
    item
      Target = mrtOnlyText
      ShortCut = 0
      GroupIndex = 0
      Items = <
        item
          FindText = 'needle'
          ReplaceText = 'pin'
          Flags = [rfCaseSensitive]
          SubItems = <>
        end
        item
          FindText = '([a-z]+)ing'
          ReplaceText = '\1ed'
          Flags = [rfRegularExpr, rfReplaceTemplate, rfCaseSensitive]
          PassNumber = 1
          SubItems = <>
        end
        item
          FindText = '[\x20\t]+$'
          Flags = [rfRegularExpr, rfCaseSensitive]
          PassNumber = 2
          SubItems = <>
        end
        item
          FindText = 'river|stone'
          ReplaceText = 'water'
          Flags = [rfRegularExpr, rfCaseSensitive]
          PassNumber = 3
          SubItems = <>
        end
        item
          FindText = '[0-9]+'
          ReplaceText = '#'
          Flags = [rfRegularExpr, rfCaseSensitive]
          PassNumber = 4
          SubItems = <>
        end>
      DisplayName = 'Bench'
    end>
end
MRT

times_ms() {
  python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][int(sys.argv[2])]; \
print('%.0f %.0f' % (r['mean'] * 1000, (r['user'] + r['system']) * 1000))" "$1" "$2"
}
ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }

"$tool" "$work/set.mrt" Bench "$f" "$work/ours.txt"
sed -E -f "$work/rules.sed" "$f" >"$work/sed.txt"
cmp -s "$work/ours.txt" "$work/sed.txt" && echo "replaced alike" || echo "REPLACEMENTS DIFFER"

hyperfine --warmup 1 --runs "$runs" --style none --export-json "$work/h.json" \
  "$tool $work/set.mrt Bench $f $work/o.txt" "sed -E -f $work/rules.sed $f > $work/s.txt" >/dev/null 2>&1
read -r ow oc < <(times_ms "$work/h.json" 0)
read -r pw pc < <(times_ms "$work/h.json" 1)
echo
echo "| five-item group on $(du -h "$f" | cut -f1) | peer | ours wall ms | peer wall ms | wall ratio | ours CPU ms | peer CPU ms | CPU ratio |"
echo "|---|---|---|---|---|---|---|---|"
echo "| passes of word, template, line end, alternative, class | sed -E -f | $ow | $pw | $(ratio "$ow" "$pw") | $oc | $pc | $(ratio "$oc" "$pc") |"
