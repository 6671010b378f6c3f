#!/usr/bin/env bash
# The shipped lexer library on general programming languages (C, C++, Python, LaTeX, Pascal,
# SQL): tools/lexdump/taldrix-lexdump (load data/LexLib.lxl, pick the lexer by file name,
# analyse the whole file) beside four highlighters on the same real files: pygmentize
# (python3-pygments), source-highlight, highlight and kate-syntax-highlighter. Each tool
# picks its language from the file extension.
#
#   bench/peers/highlight-lang.sh [SET...]     (no SET: every set of the table below)
#
# Prints, per input, the median wall time and peak memory (maximum resident set, from
# /usr/bin/time) of RUNS runs (default 5) of each tool and the ratios ours / peer; the
# per-character agreement of our token categories with `pygmentize -f raw` on the same text
# (comment, string, number, keyword; blanks not counted); and the start lines of our
# structure-tree entries (functions, classes, sections, created SQL objects) against the
# definitions universal-ctags finds in the same file.
#
# Inputs come from Debian packages installed here when missing. One row per input:
#   set   name   package   path in the package   extension (picks every tool's lexer)
read -r -d '' INPUTS <<'TABLE' || true
c       sqlite3          libsqlite3-dev       /usr/include/sqlite3.h                                         h
c       zlib             zlib1g-dev           /usr/include/zlib.h                                            h
cpp     stl_algo         libstdc++-12-dev     /usr/include/c++/12/bits/stl_algo.h                            hpp
cpp     regex_compiler   libstdc++-12-dev     /usr/include/c++/12/bits/regex_compiler.tcc                    cpp
python  argparse         libpython3.11-minimal /usr/lib/python3.11/argparse.py                               py
python  typing           libpython3.11-minimal /usr/lib/python3.11/typing.py                                 py
latex   latex_ltx        texlive-latex-base   /usr/share/texlive/texmf-dist/tex/latex/base/latex.ltx        tex
latex   lppl             texlive-latex-base   /usr/share/texlive/texmf-dist/tex/latex/base/lppl.tex          tex
pascal  contnrs          fpc-source-3.2.2     /usr/share/fpcsrc/3.2.2/packages/fcl-base/src/contnrs.pp       pas
pascal  fpexprpars       fpc-source-3.2.2     /usr/share/fpcsrc/3.2.2/packages/fcl-base/src/fpexprpars.pp    pas
sql     information_schema postgresql-15      /usr/share/postgresql/15/information_schema.sql                sql
sql     system_views     postgresql-15        /usr/share/postgresql/15/system_views.sql                      sql
TABLE
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/lexdump/taldrix-lexdump"
library="$root/data/LexLib.lxl"
runs="${RUNS:-5}"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
# Debian's pygmentize, not one a Python version manager may put first on the path.
pygmentize=/usr/bin/pygmentize
for cmd in "$pygmentize" source-highlight highlight kate-syntax-highlighter ctags /usr/bin/time python3; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

wanted=("$@")
rows=()
while read -r set name pkg path ext; do
  [ -n "${set:-}" ] || continue
  if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$set"; then continue; fi
  rows+=("$name $pkg $path $ext")
done <<<"$INPUTS"
[ ${#rows[@]} -gt 0 ] || { echo "no input rows for the sets: ${wanted[*]}" >&2; exit 1; }

# Input packages: only what the chosen rows need, installed once.
need=()
for row in "${rows[@]}"; do
  read -r _ pkg _ _ <<<"$row"
  dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null | grep -qx installed || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=""; [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
  $sudo_cmd apt-get update -qq
  mapfile -t need < <(printf '%s\n' "${need[@]}" | sort -u)
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Median wall time (ms) and peak memory (MB) of $runs runs of a command, output discarded.
measure() {
  local times=() mems=() t0 t1
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/mem" "$@" >/dev/null 2>"$work/err" || {
      echo "failed: $* ($(tail -1 "$work/err"))" >&2; echo "- -"; return; }
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000)))
    mems+=("$(tail -1 "$work/mem")")
  done
  python3 - "${times[*]}" "${mems[*]}" <<'EOF'
import statistics, sys
t = [int(x) for x in sys.argv[1].split()]
m = [int(x) for x in sys.argv[2].split()]
print('%.1f %.1f' % (statistics.median(t) / 1000, statistics.median(m) / 1024))
EOF
}

# Per-character categories of our tokens (by their style) against pygmentize -f raw.
agreement() {
  local file="$1"
  "$tool" "$library" "$file" --json >"$work/ours.json"
  "$pygmentize" -f raw -O stripnl=False,ensurenl=False -o "$work/peer.txt" "$file"
  python3 - "$file" "$work/ours.json" "$work/peer.txt" <<'EOF'
import ast, json, sys
text = open(sys.argv[1], encoding='utf-8', errors='replace').read()
n = len(text)
# Our positions count UTF-16 code units; the text here is indexed by code points.
unit_to_index = []
for i, ch in enumerate(text):
    unit_to_index.extend([i] * (2 if ord(ch) > 0xFFFF else 1))
unit_to_index.append(n)

# Styles, not token types: the line-start tokens of Python or the math of LaTeX have types
# of their own. Preprocessor lines are comments to pygments; decorators and annotations are
# names to it, and so "other" here.
OURS = {'Comment': 'comment', 'Preprocessor': 'comment', 'String': 'string',
        'Verbatim': 'string', 'Number': 'number', 'Keyword': 'keyword', 'Command': 'keyword'}

def peer_category(ttype, value):
    if ttype.startswith('Token.Comment') or (ttype == 'Token.Literal.String.Doc' and value.startswith('/*')):
        return 'comment'
    if ttype.startswith('Token.Literal.String'):
        return 'string'
    if ttype.startswith('Token.Literal.Number'):
        return 'number'
    if ttype.startswith('Token.Keyword') or ttype == 'Token.Operator.Word':
        return 'keyword'
    return 'other'

ours = ['other'] * n
for token in json.load(open(sys.argv[2], encoding='utf-8'))['tokens']:
    start = unit_to_index[min(token['start'], len(unit_to_index) - 1)]
    end = unit_to_index[min(token['start'] + token['length'], len(unit_to_index) - 1)]
    cat = OURS.get(token['style'], 'other')
    for i in range(start, end):
        ours[i] = cat

peer = ['other'] * n
at = 0
for line in open(sys.argv[3], encoding='utf-8', errors='replace'):
    ttype, _, value = line.rstrip('\n').partition('\t')
    value = ast.literal_eval(value)
    cat = peer_category(ttype, value)
    for i in range(at, min(at + len(value), n)):
        peer[i] = cat
    at += len(value)

counted = [i for i in range(n) if not text[i].isspace()]
same = sum(1 for i in counted if ours[i] == peer[i])
cells = ['%.1f' % (100.0 * same / max(1, len(counted)))]
for cat in ('comment', 'string', 'number', 'keyword'):
    theirs = [i for i in counted if peer[i] == cat]
    mine = [i for i in counted if ours[i] == cat]
    both = sum(1 for i in theirs if ours[i] == cat)
    cells.append('%s / %s' % ('%.0f' % (100.0 * both / len(theirs)) if theirs else '-',
                              '%.0f' % (100.0 * both / len(mine)) if mine else '-'))
print(' | '.join(cells))
EOF
}

# Start lines of our structure-tree entries against the definitions universal-ctags finds:
# functions with bodies, classes, structures, namespaces, headings, created SQL objects.
fold_starts() {
  local file="$1"
  "$tool" "$library" "$file" --tree >"$work/tree.txt"
  ctags --output-format=json --fields=+nK -o - "$file" >"$work/tags.json"
  python3 - "$work/tree.txt" "$work/tags.json" "${file##*.}" <<'EOF'
import json, re, sys
# The ctags kinds that are our tree entries, per extension ("member" is a method in Python
# but a structure field in C).
KINDS = {
    'h': {'function', 'struct', 'union', 'enum'},
    'c': {'function', 'struct', 'union', 'enum'},
    'hpp': {'function', 'class', 'struct', 'union', 'enum', 'namespace'},
    'cpp': {'function', 'class', 'struct', 'union', 'enum', 'namespace'},
    'py': {'class', 'function', 'member'},
    'tex': {'part', 'chapter', 'section', 'subsection', 'subsubsection', 'paragraph'},
    'pas': {'function', 'procedure'},
    'sql': {'function', 'procedure', 'table', 'view', 'domain', 'trigger', 'index', 'schema'},
}[sys.argv[3]]
ours = set()
for line in open(sys.argv[1], encoding='utf-8'):
    m = re.search(r'\((\d+)\)\s*$', line)
    if m:
        ours.add(int(m.group(1)))
theirs = set()
for line in open(sys.argv[2], encoding='utf-8'):
    tag = json.loads(line)
    if tag.get('_type') == 'tag' and tag.get('kind') in KINDS and 'line' in tag:
        theirs.add(tag['line'])
both = len(ours & theirs)
pct = lambda a, b: '%.0f' % (100.0 * a / b) if b else '-'
print('%d | %d | %d | %s | %s' % (len(theirs), len(ours), both, pct(both, len(theirs)), pct(both, len(ours))))
EOF
}

ratio() { python3 -c "import sys
a, b = sys.argv[1], sys.argv[2]
print('-' if '-' in (a, b) or float(b) == 0 else '%.2f' % (float(a) / float(b)))" "$1" "$2"; }

declare -A t m
inputs=()
for row in "${rows[@]}"; do
  read -r name _ path ext <<<"$row"
  [ -f "$path" ] || { echo "missing $path" >&2; exit 1; }
  f="$work/$name.$ext"
  # Valid UTF-8 with LF line ends, so that every tool reads the same characters (pygments
  # drops the CR of CR LF and guesses another coding for bytes that are not UTF-8).
  python3 -c "import sys
data = open(sys.argv[1], 'rb').read().decode('utf-8', 'replace').replace('\r\n', '\n')
open(sys.argv[2], 'w', encoding='utf-8').write(data)" "$path" "$f"
  inputs+=("$f")
  read -r t[$name,ours] m[$name,ours] < <(measure "$tool" "$library" "$f" --tokens)
  read -r t[$name,pyg] m[$name,pyg] < <(measure "$pygmentize" -f raw -o /dev/null "$f")
  read -r t[$name,sh] m[$name,sh] < <(measure source-highlight -f html -i "$f" -o STDOUT)
  read -r t[$name,hl] m[$name,hl] < <(measure highlight -O html -c "$work/highlight.css" -i "$f")
  read -r t[$name,kate] m[$name,kate] < <(measure kate-syntax-highlighter -f html "$f")
done

echo "Wall time, median of $runs runs (ms), and ratio ours / peer:"
echo
echo "| input | size | taldrix-lexdump | pygmentize | source-highlight | highlight | kate-syntax-highlighter | / pygmentize | / source-highlight | / highlight | / kate |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for f in "${inputs[@]}"; do
  b="$(basename "$f")"; n="${b%.*}"
  echo "| $b | $(du -h "$f" | cut -f1) | ${t[$n,ours]} | ${t[$n,pyg]} | ${t[$n,sh]} | ${t[$n,hl]} | ${t[$n,kate]} |" \
       "$(ratio "${t[$n,ours]}" "${t[$n,pyg]}") | $(ratio "${t[$n,ours]}" "${t[$n,sh]}") |" \
       "$(ratio "${t[$n,ours]}" "${t[$n,hl]}") | $(ratio "${t[$n,ours]}" "${t[$n,kate]}") |"
done
echo
echo "Peak memory, median of $runs runs (MB), and ratio ours / peer:"
echo
echo "| input | taldrix-lexdump | pygmentize | source-highlight | highlight | kate-syntax-highlighter | / pygmentize | / source-highlight | / highlight | / kate |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for f in "${inputs[@]}"; do
  b="$(basename "$f")"; n="${b%.*}"
  echo "| $b | ${m[$n,ours]} | ${m[$n,pyg]} | ${m[$n,sh]} | ${m[$n,hl]} | ${m[$n,kate]} |" \
       "$(ratio "${m[$n,ours]}" "${m[$n,pyg]}") | $(ratio "${m[$n,ours]}" "${m[$n,sh]}") |" \
       "$(ratio "${m[$n,ours]}" "${m[$n,hl]}") | $(ratio "${m[$n,ours]}" "${m[$n,kate]}") |"
done
echo
echo "Per-character agreement with pygmentize -f raw (non-blank characters; per category:"
echo "share of pygments' characters we put in it / share of ours that pygments puts in it, %):"
echo
echo "| input | same category % | comment | string | number | keyword |"
echo "|---|---|---|---|---|---|"
for f in "${inputs[@]}"; do
  echo "| $(basename "$f") | $(agreement "$f") |"
done
echo
echo "Start lines of structure-tree entries against universal-ctags definitions (lines with"
echo "a definition of the kinds compared; shared lines as % of ctags' / of ours):"
echo
echo "| input | ctags | ours | shared | % of ctags | % of ours |"
echo "|---|---|---|---|---|---|"
for f in "${inputs[@]}"; do
  echo "| $(basename "$f") | $(fold_starts "$f") |"
done
