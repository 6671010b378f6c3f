#!/usr/bin/env bash
# The background syntax check (tools/taldrix-check: the document copied, checked on the
# checker's thread, findings handed back) beside the checker run alone on the same file:
# a generated 10 MB PHP file beside `php -l`, and a generated 40 MB XML file beside
# `xmllint --noout --nonet`. Both files end in a syntax error, so both sides report one
# finding. Prints hyperfine's means of wall time and of processor time (user + system, all
# processes of a run), with the ratios ours / peer: on a loaded machine the wall time is
# mostly waiting, the processor time is the figure to quote.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/check/taldrix-check"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine python3 php xmllint; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, scripts/deps)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
with open(work + "/big.php", "w", encoding="utf-8") as f:
    f.write("<?php\n")
    n = 0
    while f.tell() < 10 * 1024 * 1024:
        f.write("/** Zażółć gęślą jaźń %d */\nfunction policz_%d(array $dane, int $k = 3): int {\n"
                "    $suma = 0;\n    foreach ($dane as $i => $v) {\n        if ($i %% $k == 0) { $suma += strlen(\"w$v\"); }\n"
                "    }\n    return $suma;\n}\n" % (n, n))
        n += 1
    f.write("echo ;\n")
with open(work + "/big.xml", "w", encoding="utf-8") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<sfiles>\n')
    n = 0
    while f.tell() < 40 * 1024 * 1024:
        f.write(' <file lexername="lexer%d|Html_%d">\n  <compiler name="Wariant %d">\n'
                '   <field name="compiler" value="%%SELF_PATH%%php/php%d" caption="Kompilator &amp; łódź"/>\n'
                '   <field name="compiler_format" value="-l \'%%FILE%%\'"/>\n  </compiler>\n </file>\n' % (n, n, n, n))
        n += 1
    f.write(" <file></sfile>\n</sfiles>\n")
PY

# Both sides must find the error before their times mean anything.
"$tool" --no-html php "$work/big.php" | grep -q "on line" || { echo "taldrix-check found nothing in big.php" >&2; exit 1; }
"$tool" xml "$work/big.xml" | grep -q "Line: " || { echo "taldrix-check found nothing in big.xml" >&2; exit 1; }

hyperfine -N -i --warmup 1 --runs 5 --style none --export-json "$work/h.json" \
  "$tool --no-html php $work/big.php" "php -l $work/big.php" \
  "$tool xml $work/big.xml" "xmllint --noout --nonet $work/big.xml" >/dev/null
python3 - "$work/h.json" "$work" <<'PY'
import json, os, sys
r = json.load(open(sys.argv[1]))["results"]
mb = lambda name: os.path.getsize(os.path.join(sys.argv[2], name)) / 1048576
print("| input | peer | ours ms | peer ms | ratio | ours CPU ms | peer CPU ms | CPU ratio (ours/peer) |")
print("|---|---|---|---|---|---|---|---|")
cpu = lambda x: (x["user"] + x["system"]) * 1000
for (ours, peer, name, label) in ((r[0], r[1], "big.php", "php -l"), (r[2], r[3], "big.xml", "xmllint --noout --nonet")):
    print("| %s (%.0f MB) | %s | %.0f | %.0f | %.2f | %.0f | %.0f | %.2f |" % (
        name, mb(name), label, ours["mean"] * 1000, peer["mean"] * 1000, ours["mean"] / peer["mean"],
        cpu(ours), cpu(peer), cpu(ours) / cpu(peer)))
PY
