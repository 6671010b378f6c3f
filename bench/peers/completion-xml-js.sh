#!/usr/bin/env bash
# The XML provider's element path and the JavaScript provider's completion beside peers:
#  - GetPath at the end of a generated 40 MB XML file (tools/taldrix-complete xml-path, the
#    whole program: read, decode, one path) beside `xmllint --noout` on the same file,
#    hyperfine 5 runs after 1 warm-up; the in-process path time is printed as well;
#  - JavaScript GetData at 100 offsets after a "." of a generated script (a new document
#    window's providers each pass) beside the TypeScript language service's completions
#    (npm typescript under node, a new service each pass), the median of 5 passes.
# The npm package is installed at run time into the build folder, never committed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/taldrix-complete"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in node npm python3 hyperfine xmllint; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

peer="$build/bench-node/completion-ts"
if [ ! -d "$peer/node_modules/typescript" ]; then
  mkdir -p "$peer"
  (cd "$peer" && npm install --no-audit --no-fund --no-package-lock --silent typescript@5.9.3 >/dev/null)
fi
cp "$root/bench/peers/completion-ts.mjs" "$peer/"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import random, sys
out = sys.argv[1]
random.seed(13)
words = 'zażółć gęślą jaźń lorem ipsum dolor sit amet'.split()
parts = ['<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE catalog>\n<catalog xmlns:x="urn:x">\n']
size = 0
i = 0
while size < 40 * 1024 * 1024:
    item = ['  <group id="g%d" kind="%s">\n' % (i, random.choice(words))]
    for j in range(5):
        item.append('    <item n="%d" state="%s"><name>%s</name><empty/><x:note>%s</x:note></item>\n'
                    % (j, random.choice(['on', 'off']), ' '.join(random.sample(words, 3)), random.choice(words)))
    if i % 10 == 0:
        item.append('    <!-- <item> commented out </item> -->\n    <script><![CDATA[ if (a < b) { c(); } ]]></script>\n')
    item.append('  </group>\n')
    text = ''.join(item)
    parts.append(text)
    size += len(text.encode())
    i += 1
parts.append('  <group id="last"><item n="0"><name>end</name></item></group>\n</catalog>\n')
text = ''.join(parts)
open(out + '/big.xml', 'w', encoding='utf-8').write(text)
# The caret in the last name: the path is catalog :: group :: item :: name.
caret = text.rfind('end</name>') + 3
open(out + '/big.xml.offsets', 'w').write('%d\n' % (len(text[:caret].encode('utf-16-le')) // 2))

random.seed(17)
lines = []
calls = [
    "document.getElementById('e%d').addEventListener('click', function (ev) { ev.preventDefault(); });",
    "var s%d = document.title.trim().toUpperCase();",
    "window.location.href = 'page%d.html';",
    "$('#e%d').addClass('wide').show();",
    "var n%d = Math.floor(Math.random() * 100);",
    "console.log(JSON.stringify({ id: %d }));",
    "document.body.appendChild(document.createElement('div'));",
    "var d%d = new Date(); d.getFullYear();",
]
size = 0
i = 0
while size < 256 * 1024:
    line = random.choice(calls).replace('%d', str(i)) + '\n'
    lines.append(line)
    size += len(line)
    i += 1
js = ''.join(lines)
open(out + '/script.js', 'w', encoding='utf-8').write(js)
random.seed(5)
dots = [k + 1 for k, ch in enumerate(js) if ch == '.' and js[k - 1].isalpha()]
offsets = sorted(random.sample(dots, 100))
open(out + '/script.js.offsets', 'w').write('\n'.join(map(str, offsets)) + '\n')
PY

ratio() { python3 -c "import sys; print('%.3f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }

xml="$work/big.xml"
read -r inproc names < <("$tool" xml-path "$xml" "$xml.offsets" "$root/" 3)
hyperfine --runs 5 --warmup 1 --export-json "$work/h.json" \
  -n taldrix "$tool xml-path $xml $xml.offsets $root/ 1" -n xmllint "xmllint --noout $xml" >/dev/null
read -r ours theirs < <(python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results']; print(r[0]['mean']*1000, r[1]['mean']*1000)" "$work/h.json")
echo "| file | size | taldrix GetPath (whole program) ms | xmllint --noout ms | ratio (ours/peer) | GetPath in process ms | names on the path |"
echo "|---|---|---|---|---|---|---|"
echo "| big.xml | $(du -h "$xml" | cut -f1) | $(printf '%.1f' "$ours") | $(printf '%.1f' "$theirs") | $(ratio "$ours" "$theirs") | $inproc | $names |"
echo

js="$work/script.js"
read -r ours our_entries < <("$tool" javascript "$js" "$js.offsets" "$root/")
read -r theirs their_entries < <(node "$peer/completion-ts.mjs" "$js" "$js.offsets")
echo "| file | size | taldrix GetData ms | typescript completions ms | ratio (ours/peer) | entries ours / peer |"
echo "|---|---|---|---|---|---|"
echo "| script.js | $(du -h "$js" | cut -f1) | $ours | $theirs | $(ratio "$ours" "$theirs") | $our_entries / $their_entries |"
