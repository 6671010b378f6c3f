#!/usr/bin/env bash
# The PHP provider's scanner and completion beside PHP's own tokenizer:
#  - 5 MB of PHP (the sources of Debian's php-parser and php-codesniffer, each closed with
#    "?>", repeated up to the size) read and scanned by `taldrix-phpscan scan` (read, decode,
#    tokens and declarations) beside `php -r 'token_get_all(file_get_contents(...))'` (read
#    and tokens only; no memory limit, PHP needs about 1 GB for the token arrays), hyperfine 10 runs after 1 warm-up;
#  - GetData latency in a generated 2 MB document that includes 50 files: the first request
#    (parses the whole include tree) and the median of 20 later ones (the document parsed
#    again, the includes only checked by their stamps), with the shipped system.php.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/taldrix-phpscan"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in php hyperfine python3; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PYEOF'
import glob, os, random, sys
work = sys.argv[1]
files = sorted(glob.glob('/usr/share/php/PhpParser/**/*.php', recursive=True) +
               glob.glob('/usr/share/php/PHP/CodeSniffer/**/*.php', recursive=True))
files = [f for f in files if os.path.isfile(f) and os.path.getsize(f) > 0]
if not files:
    sys.exit('no PHP sources found: install php-parser and php-codesniffer (bench/deps.txt)')
texts = []
for f in files:
    t = open(f, encoding='utf-8', errors='replace').read().rstrip()
    texts.append(t if t.endswith('?>') else t + '\n?>\n')
parts, size, i = [], 0, 0
while size < 5 * 1024 * 1024:
    parts.append(texts[i % len(texts)] + '\n')
    size += len(parts[-1].encode())
    i += 1
open(os.path.join(work, 'sources-5mb.php'), 'w', encoding='utf-8').write(''.join(parts))

# 50 included files of classes and functions, and a 2 MB document using them.
random.seed(7)
os.makedirs(os.path.join(work, 'site', 'lib'))
for n in range(50):
    out = ['<?php\n']
    for c in range(20):
        out.append('class Lib%dC%d extends Lib%dC%d {\n' % (n, c, n, max(c - 1, 0)))
        for m in range(8):
            out.append('    %s function m%d($a, $b = %d): int { return $a + $b; }\n'
                       % (random.choice(['public', 'protected', 'private']), m, m))
        out.append('    public $p%d = "%s";\n}\n' % (c, 'x' * 20))
        out.append('function lib%d_f%d(array $items, string $sep = ", "): string { return implode($sep, $items); }\n' % (n, c))
    open(os.path.join(work, 'site', 'lib', 'l%d.php' % n), 'w').write(''.join(out))
doc = ['<?php\n'] + ["require_once 'lib/l%d.php';\n" % n for n in range(50)]
size, k = 0, 0
while size < 2 * 1024 * 1024:
    block = ('class Page%d extends Lib%dC%d {\n    private $state = [];\n'
             '    public function render($title) {\n        $out = new Lib%dC%d;\n'
             '        // build the page: "quoted", \'single\' and /* not a comment */\n'
             '        foreach ($this->state as $key => $value) { $out->m1($key, $value); }\n'
             '        return "<h1>" . htmlspecialchars($title) . "</h1>";\n    }\n}\n'
             '$page%d = new Page%d;\n') % (k, k % 50, k % 20, k % 50, k % 20, k, k)
    doc.append(block)
    size += len(block)
    k += 1
doc.append('$last = new Page0;\n$last->')
open(os.path.join(work, 'site', 'index.php'), 'w').write(''.join(doc))
PYEOF

mean_ms() { python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results']; print('%.1f' % (r[int(sys.argv[2])]['mean']*1000))" "$1" "$2"; }
ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }

src="$work/sources-5mb.php"
echo "$("$tool" scan "$src") in $(du -h "$src" | cut -f1) of PHP"
hyperfine -N --warmup 1 --runs 10 --export-json "$work/scan.json" \
  "$tool scan $src" \
  "php -n -d extension=tokenizer -d memory_limit=-1 -r 'token_get_all(file_get_contents(\$argv[1]));' $src" >/dev/null
ours="$(mean_ms "$work/scan.json" 0)"
peer="$(mean_ms "$work/scan.json" 1)"
echo
echo "| input | taldrix-phpscan scan ms | php token_get_all ms | ratio (ours/peer) |"
echo "|---|---|---|---|"
echo "| php-parser + php-codesniffer, 5 MB | $ours | $peer | $(ratio "$ours" "$peer") |"
echo
echo "GetData in a 2 MB document with 50 includes (system.php listed off):"
"$tool" complete "$work/site/index.php" -1 "$root" 20
