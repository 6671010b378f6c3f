#!/usr/bin/env bash
# The code formatter (tools/taldrix-fmt) beside the formatters of Debian on the same inputs
# of about 1 and 10 MB, built from Debian packages: `tidy -q -i -w 0` and `html-beautify`
# for HTML, `css-beautify` for CSS, `phpcbf` for PHP. Prints hyperfine's means, the ratio
# ours / peer, how our time grows from 1 to 10 MB, and whether each peer's output passes
# our formatting check (the same check that guards a document: same elements, attributes
# and texts, same tokens apart from white space).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/fmt/taldrix-fmt"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine tidy html-beautify css-beautify phpcbf python3; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Inputs: the HTML manuals and style sheets of installed documentation packages and the
# PHP examples of php-tcpdf, repeated up to the size.
python3 - "$work" <<'PYEOF'
import glob, os, sys
work = sys.argv[1]
def sources(patterns):
    files = []
    for p in patterns:
        files += sorted(glob.glob(p, recursive=True))
    return [f for f in files if os.path.isfile(f) and os.path.getsize(f) > 0]
def body(path):
    text = open(path, encoding='utf-8', errors='replace').read()
    lower = text.lower()
    start, end = lower.find('<body'), lower.rfind('</body>')
    if start >= 0 and end > start:
        text = text[text.index('>', start) + 1:end]
    return text
def php(path):
    text = open(path, encoding='utf-8', errors='replace').read().rstrip()
    return text if text.endswith('?>') else text + '\n?>\n'
kinds = {
    'html': (sources(['/usr/share/doc/**/*.html']), body,
             '<!DOCTYPE html>\n<html>\n<head>\n<title>bench</title>\n</head>\n<body>\n', '</body>\n</html>\n'),
    'css': (sources(['/usr/share/doc/**/*.css', '/usr/share/gitweb/**/*.css']),
            lambda p: open(p, encoding='utf-8', errors='replace').read(), '', ''),
    'php': (sources(['/usr/share/doc/php-tcpdf/examples/*.php']), php, '', ''),
}
for kind, (files, read, head, tail) in kinds.items():
    if not files:
        sys.exit('no %s inputs found' % kind)
    texts = [read(f) for f in files]
    for mb in (1, 10):
        parts, size, i = [head], 0, 0
        while size < mb * 1024 * 1024:
            parts.append(texts[i % len(texts)] + '\n')
            size += len(parts[-1].encode())
            i += 1
        parts.append(tail)
        open(os.path.join(work, '%s-%dmb.%s' % (kind, mb, kind)), 'w', encoding='utf-8').write(''.join(parts))
PYEOF

mean_ms() { python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results']; print('%.1f' % (r[int(sys.argv[2])]['mean']*1000))" "$1" "$2"; }
ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }
check() {  # language, input, peer output: does the peer's result pass our check?
  if "$tool" --compare "$1" "$2" "$3" >/dev/null 2>&1; then echo passes; else echo differs; fi
}

declare -A peer_cmd=(
  [tidy]='tidy -q -i -w 0 --show-warnings no'
  [html-beautify]='html-beautify'
  [css-beautify]='css-beautify'
  [phpcbf]='phpcbf -q --stdin-path=x.php -'
)
declare -A peers=([html]='tidy html-beautify' [css]='css-beautify' [php]='phpcbf')
# phpcbf takes about a minute per MB: one timed run of it, three of the others.
declare -A peer_runs=([tidy]=3 [html-beautify]=3 [css-beautify]=3 [phpcbf]=1)
# FORMAT_KINDS=php measures one kind alone (default: all three).
kinds="${FORMAT_KINDS:-html css php}"

echo "| input | size | taldrix-fmt ms | peer | peer ms | ratio (ours/peer) | peer output through our check |"
echo "|---|---|---|---|---|---|---|"
declare -A ours_ms
for kind in $kinds; do
  for mb in 1 10; do
    f="$work/$kind-${mb}mb.$kind"
    size="$(du -h "$f" | cut -f1)"
    "$tool" "$f" > "$work/ours.out" 2>/dev/null || echo "note: taldrix-fmt refused $kind-${mb}mb (status $?)" >&2
    for peer in ${peers[$kind]}; do
      cmd="${peer_cmd[$peer]}"
      hyperfine --warmup 0 --runs 3 --style none -i --export-json "$work/h.json" "$tool $f > /dev/null" >/dev/null
      ours="$(mean_ms "$work/h.json" 0)"
      hyperfine --warmup 0 --runs "${peer_runs[$peer]}" --style none -i --export-json "$work/h.json" \
        "$cmd < $f > /dev/null" >/dev/null
      theirs="$(mean_ms "$work/h.json" 0)"
      ours_ms[$kind-$mb]="$ours"
      sh -c "$cmd < '$f' > '$work/peer.out'" 2>/dev/null || true
      echo "| $kind-${mb}mb | $size | $ours | $peer | $theirs | $(ratio "$ours" "$theirs") | $(check "$kind" "$f" "$work/peer.out") |"
    done
  done
done
echo
echo "| input | taldrix-fmt 10 MB / 1 MB time (at most 12) |"
echo "|---|---|"
for kind in $kinds; do
  echo "| $kind | $(ratio "${ours_ms[$kind-10]}" "${ours_ms[$kind-1]}") |"
done
