#!/usr/bin/env bash
# Completion requests of the HTML and CSS providers (tools/taldrix-complete) beside the
# HTML and CSS language services' doComplete (npm vscode-html-languageservice and
# vscode-css-languageservice, under node) on the same generated files, a 2 MB HTML page
# and a 1 MB style sheet, at the same 100 offsets. Each side parses the document once per
# pass, then answers the 100 requests; the figure is the median of 5 passes in one process.
# The npm packages are installed at run time into the build folder, never committed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/taldrix-complete"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in node npm python3; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

peer="$build/bench-node/completion-web"
if [ ! -d "$peer/node_modules/vscode-css-languageservice" ]; then
  mkdir -p "$peer"
  (cd "$peer" && npm install --no-audit --no-fund --no-package-lock --silent \
    vscode-html-languageservice@5.6.2 vscode-css-languageservice@6.3.10 \
    vscode-languageserver-textdocument@1.0.12 >/dev/null)
fi
cp "$root/bench/peers/completion-web.mjs" "$peer/"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import random, sys
out = sys.argv[1]
random.seed(11)
tags = ['div', 'span', 'p', 'a', 'img', 'ul', 'li', 'section', 'table', 'td', 'input', 'button']
words = 'zażółć gęślą jaźń lorem ipsum dolor sit amet consectetur'.split()
parts = ['<!DOCTYPE html>\n<html lang="pl">\n<head><title>Próba</title></head>\n<body>\n']
size = 0
i = 0
while size < 2 * 1024 * 1024:
    t = random.choice(tags)
    attrs = ' id="e%d" class="c%d wide"' % (i, i % 97)
    if i % 3 == 0:
        attrs += ' style="color: red; margin: %dpx"' % (i % 40)
    if t == 'a':
        attrs += ' href="page%d.html" target="_blank"' % i
    if t == 'img':
        attrs += ' src="img/p%d.png" alt="%s"' % (i, random.choice(words))
    line = '  <%s%s>%s</%s>\n' % (t, attrs, ' '.join(random.sample(words, 4)), t)
    parts.append(line)
    size += len(line.encode())
    i += 1
parts.append('</body>\n</html>\n')
open(out + '/page.html', 'w', encoding='utf-8').write(''.join(parts))

props = [('color', 'red'), ('display', 'flex'), ('margin', '0 auto'), ('padding', '4px'),
         ('font-family', 'serif'), ('background-color', '#fff'), ('width', '50%'),
         ('position', 'absolute'), ('text-align', 'center'), ('border', '1px solid black')]
parts = []
size = 0
i = 0
while size < 1024 * 1024:
    decls = ''.join('  %s: %s;\n' % random.choice(props) for _ in range(random.randint(2, 6)))
    rule = '#e%d .c%d > p:hover {\n%s}\n' % (i, i % 97, decls)
    parts.append(rule)
    size += len(rule.encode())
    i += 1
open(out + '/sheet.css', 'w', encoding='utf-8').write(''.join(parts))

for name in ('page.html', 'sheet.css'):
    text = open(out + '/' + name, encoding='utf-8').read()
    # 100 carets spread over the file, each at a place where completion is asked: after a
    # letter, a blank, a quote or a colon. Offsets count UTF-16 units on both sides.
    random.seed(5)
    offsets = []
    while len(offsets) < 100:
        k = random.randrange(1, len(text))
        if text[k - 1] in ' ":' or text[k - 1].isalpha():
            offsets.append(len(text[:k].encode('utf-16-le')) // 2)
    open(out + '/' + name + '.offsets', 'w').write('\n'.join(map(str, sorted(offsets))) + '\n')
PY

ratio() { python3 -c "import sys; print('%.3f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }

echo "| file | size | taldrix GetData ms | peer doComplete ms | ratio (ours/peer) | entries ours / peer |"
echo "|---|---|---|---|---|---|"
for spec in "html page.html vscode-html-languageservice" "css sheet.css vscode-css-languageservice"; do
  set -- $spec
  lang="$1" f="$work/$2" peername="$3"
  read -r ours our_entries < <("$tool" "$lang" "$f" "$f.offsets" "$root/")
  read -r theirs their_entries < <(node "$peer/completion-web.mjs" "$lang" "$f" "$f.offsets")
  echo "| $2 ($peername) | $(du -h "$f" | cut -f1) | $ours | $theirs | $(ratio "$ours" "$theirs") | $our_entries / $their_entries |"
done
