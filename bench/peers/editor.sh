#!/usr/bin/env bash
# The editor control as a whole beside QScintilla, QPlainTextEdit and Kate's editor part, each
# in a 1280 x 800 window under xvfb-run, DejaVu Sans Mono 10 (bench/EditorCaseDriver.h):
#   typing-php    1000 keys at the end of line 50 000 of 100 000 PHP/HTML lines (highlighted)
#   typing-plain  1000 keys at line 1 of 50 MiB of plain text
#   scroll        200 PageDown and 500 wheel steps at line 900 000 of 1 000 000; Ctrl+End
#   load-php      20 MB of PHP/HTML to its first paint, and the resident memory that added
#   load-plain    the same for 50 MiB of plain text
#   oneline       5 MB of minified JavaScript on one line: first paint, End, typing at the
#                 end, word wrap switched on
#   wrap          word wrap switched on over the 100 000 PHP/HTML lines, then Ctrl+End
#   instructions  callgrind's instruction count for 100 keys of typing-php (at most 10
#                 minutes a side: a side that takes longer shows "-") Inputs are made in the build
# folder at the first run: PHP/HTML repeated from the lexer tests' sample, plain lines from
# awk, and the one line from the packaged minified jQuery sources (bench/deps.txt). Each side
# runs alone in its own process (resident memory is its own); Kate's part is a Qt 5 program
# built here from bench/peers/kate/. Prints one Markdown table per case with ours / peer.
#   TALDRIX_BUILD_DIR=<build> bench/peers/editor.sh [CASE...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
cases_bin="$build/bench/editor_cases"
[ -x "$cases_bin" ] || { echo "missing $cases_bin (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in xvfb-run valgrind cmake; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

# One X server for the whole run.
if [ -z "${TALDRIX_EDITOR_XVFB:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" env TALDRIX_EDITOR_XVFB=1 bash "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb

# Kate's part: a Qt 5 program of its own.
kate_build="$build/peers/kate"
cmake -S "$root/bench/peers/kate" -B "$kate_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$kate_build" >/dev/null
kate_bin="$kate_build/kate_editor_cases"

inputs="$build/editor-inputs"
mkdir -p "$inputs"
sample="$root/tools/lexlib/tests/golden/web-php/sample.php"
repeat_lines() {  # repeat_lines FILE LINES
  awk -v n="$2" '{l[NR]=$0} END {for (i = 0; i < n; i++) print l[i % NR + 1]}' "$1"
}
code_lines() {  # code_lines LINES
  awk -v n="$1" 'BEGIN {for (i = 0; i < n; i++) printf "    value_%d = compute(value_%d, %d); // step %d\n", i, int(i / 2), i % 97, i}'
}
[ -s "$inputs/php100k.php" ] || repeat_lines "$sample" 100000 >"$inputs/php100k.php"
# head ends the pipe early: the writer's broken pipe is no failure here.
[ -s "$inputs/php20m.php" ] || (set +o pipefail; repeat_lines "$sample" 2000000 | head -c 20000000 >"$inputs/php20m.php")
[ -s "$inputs/lines1m.txt" ] || code_lines 1000000 >"$inputs/lines1m.txt"
[ -s "$inputs/plain50m.txt" ] || (set +o pipefail; code_lines 2000000 | head -c 52428800 >"$inputs/plain50m.txt")
if [ ! -s "$inputs/oneline.js" ]; then
  minified=(/usr/share/javascript/jquery/jquery.min.js /usr/share/javascript/jquery-ui/jquery-ui.min.js)
  for f in "${minified[@]}"; do [ -s "$f" ] || { echo "missing $f (bench/deps.txt)" >&2; exit 1; }; done
  (set +o pipefail; for _ in $(seq 1 40); do cat "${minified[@]}"; done | tr '\n\r' '  ' | head -c 5000000 >"$inputs/oneline.js")
fi

declare -A input=(
  [typing-php]=php100k.php [typing-plain]=plain50m.txt [scroll]=lines1m.txt [load-php]=php20m.php
  [load-plain]=plain50m.txt [oneline]=oneline.js [wrap]=php100k.php)
all_cases=(typing-php typing-plain scroll load-php load-plain oneline wrap instructions)
[ $# -gt 0 ] && all_cases=("$@")
sides=(ours qscintilla plain kate)

results="$(mktemp)"
trap 'rm -f "$results" "$results.cg"' EXIT
run_side() {  # run_side SIDE ARGS...
  local side="$1"
  shift
  if [ "$side" = kate ]; then nice "$kate_bin" "$@"; else nice "$cases_bin" --side="$side" "$@"; fi
}
for c in "${all_cases[@]}"; do
  [ "$c" = instructions ] && continue
  for side in "${sides[@]}"; do
    run_side "$side" --case="$c" --input="$inputs/${input[$c]}" 2>/dev/null | grep '^RESULT' >>"$results" ||
      echo "$c: $side failed" >&2
  done
done
# Instructions for 100 keys of typing-php (the key loop only).
if [[ " ${all_cases[*]} " == *" instructions "* ]]; then
  for side in "${sides[@]}"; do
    if [ "$side" = kate ]; then cmd=("$kate_bin"); else cmd=("$cases_bin" --side="$side"); fi
    rm -f "$results.cg"
    timeout 600 nice valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$results.cg" "${cmd[@]}" \
      --case=typing-php --input="$inputs/php100k.php" --keys=100 --callgrind >/dev/null 2>&1 || true
    ir="$(awk '/^(summary|totals):/ {print $2; exit}' "$results.cg" 2>/dev/null || true)"
    if [ -n "$ir" ]; then printf 'RESULT\tinstructions\ttyping-php, 100 keys\t%s\t%s\tIr\n' "$side" "$ir" >>"$results"; fi
  done
fi

# One table per case: the metrics in rows, the sides and the ratios ours / peer in columns.
awk -F'\t' '
  { key = $2 SUBSEP $3; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    if (!($2 in cseen)) { cseen[$2] = 1; corder[++nc] = $2 }
    v[$2, $3, $4] = $5; unit[key] = $6 }
  function cell(c, m, s) { return ((c, m, s) in v) ? v[c, m, s] : "-" }
  function ratio(c, m, s) {
    if (!((c, m, "ours") in v) || !((c, m, s) in v) || v[c, m, s] + 0 == 0) return "-"
    return sprintf("%.2f", v[c, m, "ours"] / v[c, m, s])
  }
  END {
    for (i = 1; i <= nc; i++) {
      c = corder[i]
      printf "\n### %s\n\n| metric | ours | QScintilla | QPlainTextEdit | Kate part | ours/QScintilla | ours/QPlainTextEdit | ours/Kate |\n|---|---|---|---|---|---|---|---|\n", c
      for (j = 1; j <= n; j++) {
        split(order[j], k, SUBSEP)
        if (k[1] != c) continue
        m = k[2]
        printf "| %s (%s) | %s | %s | %s | %s | %s | %s | %s |\n", m, unit[order[j]], cell(c, m, "ours"),
          cell(c, m, "qscintilla"), cell(c, m, "plain"), cell(c, m, "kate"), ratio(c, m, "qscintilla"),
          ratio(c, m, "plain"), ratio(c, m, "kate")
      }
    }
  }' "$results"
