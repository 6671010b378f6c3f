#!/usr/bin/env bash
# The shipped lexer library (tools/lexdump/taldrix-lexdump: load data/LexLib.lxl, pick the
# lexer by file name, analyse the whole file, print the tokens) beside four highlighters on
# the same real files: pygmentize (python3-pygments), source-highlight, highlight and
# kate-syntax-highlighter. Each tool picks its language from the file extension.
#
#   bench/peers/highlight.sh [SET...]     (no SET: every set of the table below)
#
# Prints first the analysis alone beside kate-syntax-highlighter: the median time of our
# --folds run and of kate's, each less the median time of the same tool on an empty file of
# the same type (start-up, loading the lexers or syntax definitions), and their ratio.
# Then, per input, the median wall time and peak memory (maximum resident set, from
# /usr/bin/time) of RUNS runs (default 5) of each tool, the ratios ours / peer (ours with
# --tokens, which like the peers writes the whole highlighted text; --folds beside it shows
# the analysis with hardly any output); the per-character agreement of our token categories
# with `pygmentize -f raw` on the same text (comment, string, number, keyword; blanks not
# counted); and, for the sets of TREE_KINDS, the start lines of our structure-tree entries
# against the definitions universal-ctags finds in the same file.
#
# Inputs come from Debian packages installed here when missing. One row per input:
#   set   name   package   path in the package   extension (picks every tool's lexer)   [copies]
# Add rows for more lexers; a set groups the rows a caller can ask for. With copies, the
# input is the file that many times over (large inputs made of the same real text); the
# agreement and tree tables leave those out, they would only repeat the single file.
read -r -d '' INPUTS <<'TABLE' || true
web     jquery             libjs-jquery          /usr/share/javascript/jquery/jquery.js                      js
web     jquery-x10         libjs-jquery          /usr/share/javascript/jquery/jquery.js                      js   10
web     bootstrap          libjs-bootstrap4      /usr/share/javascript/bootstrap4/css/bootstrap.css          css
web     tcpdf              php-tcpdf             /usr/share/php/tcpdf/tcpdf.php                              php
web     phpmailer          libphp-phpmailer      /usr/share/php/libphp-phpmailer/src/PHPMailer.php           php
web     gtkwidget          libgtk-3-doc          /usr/share/gtk-doc/html/gtk3/GtkWidget.html                 html
web     gtk3-devhelp       libgtk-3-doc          /usr/share/gtk-doc/html/gtk3/gtk3.devhelp2                  xml
c       sqlite3            libsqlite3-dev        /usr/include/sqlite3.h                                      h
c       sqlite3-x8         libsqlite3-dev        /usr/include/sqlite3.h                                      h    8
c       zlib               zlib1g-dev            /usr/include/zlib.h                                         h
cpp     stl_algo           libstdc++-12-dev      /usr/include/c++/12/bits/stl_algo.h                         hpp
cpp     regex_compiler     libstdc++-12-dev      /usr/include/c++/12/bits/regex_compiler.tcc                 cpp
python  argparse           libpython3.11-minimal /usr/lib/python3.11/argparse.py                             py
python  typing             libpython3.11-minimal /usr/lib/python3.11/typing.py                               py
latex   latex_ltx          texlive-latex-base    /usr/share/texlive/texmf-dist/tex/latex/base/latex.ltx      tex
latex   lppl               texlive-latex-base    /usr/share/texlive/texmf-dist/tex/latex/base/lppl.tex       tex
pascal  contnrs            fpc-source-3.2.2      /usr/share/fpcsrc/3.2.2/packages/fcl-base/src/contnrs.pp    pas
pascal  fpexprpars         fpc-source-3.2.2      /usr/share/fpcsrc/3.2.2/packages/fcl-base/src/fpexprpars.pp pas
sql     information_schema postgresql-15         /usr/share/postgresql/15/information_schema.sql             sql
sql     system_views       postgresql-15         /usr/share/postgresql/15/system_views.sql                   sql
TABLE
# The ctags kinds that are our tree entries, per set: functions with bodies, classes,
# structures, namespaces, headings, created SQL objects ("member" is a method in Python but a
# structure field in C). Sets without kinds skip the comparison.
declare -A TREE_KINDS=(
  [c]=function,struct,union,enum
  [cpp]=function,class,struct,union,enum,namespace
  [python]=class,function,member
  [latex]=part,chapter,section,subsection,subsubsection,paragraph
  [pascal]=function,procedure
  [sql]=function,procedure,table,view,domain,trigger,index,schema
)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$(realpath -m "$build/tools/lexdump/taldrix-lexdump")"
library="$root/data/LexLib.lxl"
helper="$root/bench/peers/highlight_compare.py"
runs="${RUNS:-5}"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }

wanted=("$@")
rows=()
tree_rows=0
while read -r set name pkg path ext copies; do
  [ -n "${set:-}" ] || continue
  if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$set"; then continue; fi
  rows+=("$set $name $pkg $path $ext ${copies:-1}")
  [ -z "${TREE_KINDS[$set]:-}" ] || tree_rows=1
done <<<"$INPUTS"
[ ${#rows[@]} -gt 0 ] || { echo "no input rows for the sets: ${wanted[*]}" >&2; exit 1; }

# Debian's pygmentize, not one a Python version manager may put first on the path.
pygmentize=/usr/bin/pygmentize
tools=("$pygmentize" source-highlight highlight kate-syntax-highlighter /usr/bin/time python3)
[ $tree_rows = 0 ] || tools+=(ctags)
for cmd in "${tools[@]}"; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

# Input packages: only what the chosen rows need, installed once.
need=()
for row in "${rows[@]}"; do
  read -r _ _ pkg _ _ <<<"$row"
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
  python3 "$helper" median "${times[*]}" "${mems[*]}"
}

# Per-character categories of our tokens against pygmentize -f raw on the same text.
agreement() {
  local file="$1"
  "$tool" "$library" "$file" --json >"$work/ours.json"
  "$pygmentize" -f raw -O stripnl=False,ensurenl=False -o "$work/peer.txt" "$file"
  python3 "$helper" agreement "$file" "$work/ours.json" "$work/peer.txt"
}

# Start lines of our structure-tree entries against the universal-ctags definitions of the
# given kinds.
tree_starts() {
  local file="$1" kinds="$2"
  "$tool" "$library" "$file" --tree >"$work/tree.txt"
  ctags --output-format=json --fields=+nK -o - "$file" >"$work/tags.json"
  python3 "$helper" tree "$work/tree.txt" "$work/tags.json" "$kinds"
}

ratio() { python3 "$helper" ratio "$1" "$2"; }

declare -A t m
inputs=()
declare -A input_set input_copies empty_ours empty_kate
for row in "${rows[@]}"; do
  read -r set name _ path ext copies <<<"$row"
  [ -f "$path" ] || { echo "missing $path" >&2; exit 1; }
  f="$work/$name.$ext"
  python3 "$helper" normalize "$path" "$work/one"
  for ((c = 0; c < copies; c++)); do cat "$work/one"; done >"$f"
  inputs+=("$f")
  input_set[$f]="$set"
  input_copies[$f]="$copies"
  if [ -z "${empty_ours[$ext]:-}" ]; then
    : >"$work/empty.$ext"
    read -r empty_ours[$ext] _ < <(measure "$tool" "$library" "$work/empty.$ext" --folds)
    read -r empty_kate[$ext] _ < <(measure kate-syntax-highlighter -f html "$work/empty.$ext")
  fi
  read -r t[$name,ours] m[$name,ours] < <(measure "$tool" "$library" "$f" --tokens)
  read -r t[$name,folds] m[$name,folds] < <(measure "$tool" "$library" "$f" --folds)
  read -r t[$name,pyg] m[$name,pyg] < <(measure "$pygmentize" -f raw -o /dev/null "$f")
  read -r t[$name,sh] m[$name,sh] < <(measure source-highlight -f html -i "$f" -o STDOUT)
  read -r t[$name,hl] m[$name,hl] < <(measure highlight -O html -i "$f")
  read -r t[$name,kate] m[$name,kate] < <(measure kate-syntax-highlighter -f html "$f")
done

echo "Analysis alone, median of $runs runs (ms), less the median on an empty file of the same type:"
echo
echo "| input | size | taldrix-lexdump --folds | kate-syntax-highlighter | ours / kate |"
echo "|---|---|---|---|---|"
for f in "${inputs[@]}"; do
  b="$(basename "$f")"; n="${b%.*}"; e="${b##*.}"
  ours=$(python3 "$helper" minus "${t[$n,folds]}" "${empty_ours[$e]}")
  kate=$(python3 "$helper" minus "${t[$n,kate]}" "${empty_kate[$e]}")
  echo "| $b | $(du -h "$f" | cut -f1) | $ours | $kate | $(ratio "$ours" "$kate") |"
done
echo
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
  [ "${input_copies[$f]}" = 1 ] || continue
  echo "| $(basename "$f") | $(agreement "$f") |"
done
[ $tree_rows = 1 ] || exit 0
echo
echo "Start lines of structure-tree entries against universal-ctags definitions (lines with"
echo "a definition of the kinds compared; shared lines as % of ctags' / of ours):"
echo
echo "| input | ctags | ours | shared | % of ctags | % of ours |"
echo "|---|---|---|---|---|---|"
for f in "${inputs[@]}"; do
  [ "${input_copies[$f]}" = 1 ] || continue
  kinds="${TREE_KINDS[${input_set[$f]}]:-}"
  [ -z "$kinds" ] || echo "| $(basename "$f") | $(tree_starts "$f" "$kinds") |"
done
