#!/usr/bin/env bash
# The shipped lexer library (tools/lexdump/taldrix-lexdump: load data/LexLib.lxl, pick the
# lexer by file name, analyse the whole file, print the tokens) beside four highlighters on
# the same real files: pygmentize (python3-pygments), source-highlight, highlight and
# kate-syntax-highlighter. Each tool picks its language from the file extension.
#
#   bench/peers/highlight.sh [SET...]     (no SET: every set of the table below)
#
# Prints, per input, the median wall time and peak memory (maximum resident set, from
# /usr/bin/time) of RUNS runs (default 5) of each tool, the ratios ours / peer (ours with
# --tokens, which like the peers writes the whole highlighted text; --folds beside it shows
# the analysis with hardly any output), and the
# per-character agreement of our token categories with `pygmentize -f raw` on the same
# text (comment, string, number, keyword; blanks not counted).
#
# Inputs come from Debian packages installed here when missing. One row per input:
#   set   name   package   path in the package   extension (picks every tool's lexer)
# Add rows for more lexers; a set groups the rows a caller can ask for.
read -r -d '' INPUTS <<'TABLE' || true
web   jquery          libjs-jquery        /usr/share/javascript/jquery/jquery.js                 js
web   bootstrap       libjs-bootstrap4    /usr/share/javascript/bootstrap4/css/bootstrap.css     css
web   tcpdf           php-tcpdf           /usr/share/php/tcpdf/tcpdf.php                          php
web   phpmailer       libphp-phpmailer    /usr/share/php/libphp-phpmailer/src/PHPMailer.php       php
web   gtkwidget       libgtk-3-doc        /usr/share/gtk-doc/html/gtk3/GtkWidget.html             html
web   gtk3-devhelp    libgtk-3-doc        /usr/share/gtk-doc/html/gtk3/gtk3.devhelp2              xml
TABLE
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$(realpath -m "$build/tools/lexdump/taldrix-lexdump")"
library="$root/data/LexLib.lxl"
runs="${RUNS:-5}"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
# Debian's pygmentize, not one a Python version manager may put first on the path.
pygmentize=/usr/bin/pygmentize
for cmd in "$pygmentize" source-highlight highlight kate-syntax-highlighter /usr/bin/time python3; do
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
# highlight writes its style sheet beside the current folder: keep it in the scratch folder.
cd "$work"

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

# Per-character categories of our tokens against pygmentize -f raw on the same text.
agreement() {
  local file="$1"
  "$tool" "$library" "$file" --tokens >"$work/ours.txt"
  "$pygmentize" -f raw -O stripnl=False,ensurenl=False -o "$work/peer.txt" "$file"
  python3 - "$file" "$work/ours.txt" "$work/peer.txt" <<'EOF'
import ast, sys
text = open(sys.argv[1], encoding='utf-8', errors='replace').read()
n = len(text)
# Our positions count UTF-16 code units; the text here is indexed by code points.
unit_to_index = []
for i, ch in enumerate(text):
    unit_to_index.extend([i] * (2 if ord(ch) > 0xFFFF else 1))
unit_to_index.append(n)

def ours_category(token_type):
    return {1: 'comment', 9: 'comment', 4: 'string', 8: 'string', 5: 'number', 6: 'number', 7: 'number',
            10: 'keyword'}.get(token_type, 'other')

def peer_category(ttype, value):
    # pygments calls a /** ... */ block a documentation string; it is a comment to everyone else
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
for line in open(sys.argv[2], encoding='utf-8'):
    fields = line.split()
    # line:column position length type lexer style rule "text"
    if len(fields) < 4 or ':' not in fields[0] or not (fields[1].isdigit() and fields[2].isdigit()):
        continue
    pos, length, token_type = int(fields[1]), int(fields[2]), int(fields[3])
    start = unit_to_index[min(pos, len(unit_to_index) - 1)]
    end = unit_to_index[min(pos + length, len(unit_to_index) - 1)]
    cat = ours_category(token_type)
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
  read -r t[$name,folds] m[$name,folds] < <(measure "$tool" "$library" "$f" --folds)
  read -r t[$name,pyg] m[$name,pyg] < <(measure "$pygmentize" -f raw -o /dev/null "$f")
  read -r t[$name,sh] m[$name,sh] < <(measure source-highlight -f html -i "$f" -o STDOUT)
  read -r t[$name,hl] m[$name,hl] < <(measure highlight -O html -i "$f")
  read -r t[$name,kate] m[$name,kate] < <(measure kate-syntax-highlighter -f html "$f")
done

echo "Wall time, median of $runs runs (ms), and ratio ours / peer:"
echo
echo "| input | size | taldrix-lexdump | (--folds) | pygmentize | source-highlight | highlight | kate-syntax-highlighter | / pygmentize | / source-highlight | / highlight | / kate |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
for f in "${inputs[@]}"; do
  b="$(basename "$f")"; n="${b%.*}"
  echo "| $b | $(du -h "$f" | cut -f1) | ${t[$n,ours]} | ${t[$n,folds]} | ${t[$n,pyg]} | ${t[$n,sh]} | ${t[$n,hl]} | ${t[$n,kate]} |" \
       "$(ratio "${t[$n,ours]}" "${t[$n,pyg]}") | $(ratio "${t[$n,ours]}" "${t[$n,sh]}") |" \
       "$(ratio "${t[$n,ours]}" "${t[$n,hl]}") | $(ratio "${t[$n,ours]}" "${t[$n,kate]}") |"
done
echo
echo "Peak memory, median of $runs runs (MB), and ratio ours / peer:"
echo
echo "| input | taldrix-lexdump | (--folds) | pygmentize | source-highlight | highlight | kate-syntax-highlighter | / pygmentize | / source-highlight | / highlight | / kate |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for f in "${inputs[@]}"; do
  b="$(basename "$f")"; n="${b%.*}"
  echo "| $b | ${m[$n,ours]} | ${m[$n,folds]} | ${m[$n,pyg]} | ${m[$n,sh]} | ${m[$n,hl]} | ${m[$n,kate]} |" \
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
