#!/usr/bin/env bash
# The program's XML reader (tools/taldrix-xmlparse: read, decode, build the tree) beside
# `xmllint --noout` (libxml2: read, build the tree) on the same files: a generated data
# file of about 40 MB and the GTK 3 devhelp index from libgtk-3-doc. Prints hyperfine's
# means, the ratio ours / peer, and callgrind instruction counts of one run each.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/taldrix-xmlparse"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine xmllint valgrind python3; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done
devhelp=/usr/share/gtk-doc/html/gtk3/gtk3.devhelp2
[ -f "$devhelp" ] || { echo "missing $devhelp (package libgtk-3-doc)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work/generated.xml" <<'EOF'
import random, sys
random.seed(7)
parts = ['<?xml version="1.0" encoding="UTF-8"?>\n<sfiles>\n']
size = 0
i = 0
while size < 40 * 1024 * 1024:
    block = ['  <variant ext="c;h" name="Wariant %d" compiler="gcc" params=\'-Wall "%%f"\'>\n' % i]
    for k in range(random.randint(1, 6)):
        block.append('    <item key="k%d" enabled="tak">Zażółć gęślą jaźń &lt;%d&gt;</item>\n'
                     % (k, random.getrandbits(32)))
    block.append('    <!-- komentarz -->\n    <code><![CDATA[if (a < b) { run(); }]]></code>\n  </variant>\n')
    text = ''.join(block)
    parts.append(text)
    size += len(text.encode())
    i += 1
parts.append('</sfiles>\n')
open(sys.argv[1], 'w', encoding='utf-8').write(''.join(parts))
EOF
cp "$devhelp" "$work/gtk3.devhelp2.xml"

ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }
mean_ms() { python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results']; print('%.2f' % (r[int(sys.argv[2])]['mean']*1000))" "$1" "$2"; }
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>&1
  grep '^summary:' "$work/cg.out" | awk '{print $2}'
}

echo "| file | size | taldrix-xmlparse ms | xmllint --noout ms | ratio (ours/peer) | taldrix Ir | xmllint Ir | Ir ratio |"
echo "|---|---|---|---|---|---|---|---|"
for f in "$work/generated.xml" "$work/gtk3.devhelp2.xml"; do
  name="$(basename "$f")"
  hyperfine -N --warmup 2 --runs 10 --style none --export-json "$work/h.json" \
    "$tool $f" "xmllint --noout $f" >/dev/null
  ours="$(mean_ms "$work/h.json" 0)"
  peer="$(mean_ms "$work/h.json" 1)"
  our_ir="$(instructions "$tool" "$f")"
  peer_ir="$(instructions xmllint --noout "$f")"
  size="$(du -h "$f" | cut -f1)"
  echo "| $name | $size | $ours | $peer | $(ratio "$ours" "$peer") | $our_ir | $peer_ir | $(ratio "$our_ir" "$peer_ir") |"
done
