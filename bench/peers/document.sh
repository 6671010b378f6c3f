#!/usr/bin/env bash
# Typing in a document window of the main window (bench_document: providers, countdowns and
# status bar) beside the bare editor control (editor_cases --side=ours) and Kate's editor
# part, under one xvfb-run X server: 1000 keys at the end of line 50 000 of a 2 MB PHP/HTML
# file made from the lexer tests' sample, each timed from the key press to the end of the
# forced repaint. The document window paints the editor inside the main window, so its view
# is smaller than the bare sides' 1280 x 800 window. Prints one Markdown table.
# Then the large inputs through the document window beside QScintilla (editor_cases
# --side=qscintilla), the two sides interleaved, ROUNDS rounds (default 5), medians:
#   load-php      20 MB of PHP/HTML opened to its first paint, resident memory added
#   load-plain    50 MiB of plain text, the same
#   typing-plain  1000 keys at line 1 of the 50 MiB
#   oneline       5 MB of minified JavaScript on one line: first paint, End, keys at the end
#   typing-oneline  ONELINE_KEYS keys (default 1000) in the middle of that line; QScintilla
#                 takes seconds a key there, so its side types ONELINE_PEER_KEYS (default 20:
#                 its p99 is then its slowest)
#   repaint-php   full repaints of the view with line 50 000 of the 20 MB PHP/HTML in it
# and the idle case: the program with 100 of its own sources open, left alone for a minute,
# its CPU time over that minute and its resident memory a document, beside 100 QScintilla
# editors with the same files in one window's tabs (IDLE=0 leaves it out).
# The document window must open every file but the plain ones with the lexer its name
# implies; when it does not (or any side fails), the script says so and ends with status 1.
#   TALDRIX_BUILD_DIR=<build> [ROUNDS=5] [IDLE=0] [CASES="load-php oneline"] [ONELINE_KEYS=1000] [ONELINE_PEER_KEYS=20] bench/peers/document.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
document_bin="$build/bench/bench_document"
cases_bin="$build/bench/editor_cases"
for b in "$document_bin" "$cases_bin"; do
  [ -x "$b" ] || { echo "missing $b (build with scripts/bench.sh)" >&2; exit 1; }
done
for cmd in xvfb-run cmake; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done
if [ -z "${TALDRIX_DOCUMENT_XVFB:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" env TALDRIX_DOCUMENT_XVFB=1 bash "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb

kate_build="$build/peers/kate"
cmake -S "$root/bench/peers/kate" -B "$kate_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$kate_build" >/dev/null
kate_bin="$kate_build/kate_editor_cases"

inputs="$build/editor-inputs"
mkdir -p "$inputs"
input="$inputs/php2m.php"
if [ ! -s "$input" ]; then
  sample="$root/tools/lexlib/tests/golden/web-php/sample.php"
  # head ends the pipe early: the writer's broken pipe is no failure here.
  (set +o pipefail; awk '{l[NR]=$0} END {for (i = 0; ; i++) print l[i % NR + 1]}' "$sample" | head -c 2000000 >"$input")
fi

results="$(mktemp)"
errors="$(mktemp)"
peer="$(mktemp)"
trap 'rm -f "$results" "$errors" "$peer"' EXIT
# run_side LABEL OUT COMMAND...: the command's results appended to OUT. A side that fails
# (a case set up for highlighting that got no lexer among the reasons) shows the end of its
# standard error, and the script ends with status 1 after the tables.
failed=0
run_side() {
  local label="$1" out="$2"
  shift 2
  if ! nice "$@" 2>"$errors" | grep '^RESULT' >>"$out"; then
    echo "$label failed:" >&2
    tail -n 5 "$errors" >&2
    failed=1
  fi
}
args=(--case=typing-php --input="$input")
run_side "document window" "$results" "$document_bin" "${args[@]}"
run_side "bare control" "$results" "$cases_bin" --side=ours "${args[@]}"
run_side "Kate part" "$results" "$kate_bin" "${args[@]}"

awk -F'\t' '
  $2 == "typing-php" && $3 ~ /key to paint/ { v[$3, $4] = $5; if (!($3 in seen)) { seen[$3] = 1; order[++n] = $3 } }
  function cell(m, s) { return ((m, s) in v) ? v[m, s] : "-" }
  function ratio(m, s) { return ((m, "document") in v) && ((m, s) in v) && v[m, s] + 0 != 0 ? sprintf("%.2f", v[m, "document"] / v[m, s]) : "-" }
  END {
    print "| 2 MB PHP/HTML, key to paint | document window (ms) | bare control (ms) | Kate part (ms) | document / bare | document / Kate |"
    print "|---|---|---|---|---|---|"
    for (i = 1; i <= n; i++) {
      m = order[i]
      printf "| %s | %s | %s | %s | %s | %s |\n", m, cell(m, "document"), cell(m, "ours"), cell(m, "kate"), ratio(m, "ours"), ratio(m, "kate")
    }
  }' "$results"

# The large inputs, as bench/peers/editor.sh makes them.
code_lines() {  # code_lines LINES
  awk -v n="$1" 'BEGIN {for (i = 0; i < n; i++) printf "    value_%d = compute(value_%d, %d); // step %d\n", i, int(i / 2), i % 97, i}'
}
sample="$root/tools/lexlib/tests/golden/web-php/sample.php"
[ -s "$inputs/php20m.php" ] || (set +o pipefail; awk '{l[NR]=$0} END {for (i = 0; ; i++) print l[i % NR + 1]}' "$sample" | head -c 20000000 >"$inputs/php20m.php")
[ -s "$inputs/plain50m.txt" ] || (set +o pipefail; code_lines 2000000 | head -c 52428800 >"$inputs/plain50m.txt")
if [ ! -s "$inputs/oneline.js" ]; then
  minified=(/usr/share/javascript/jquery/jquery.min.js /usr/share/javascript/jquery-ui/jquery-ui.min.js)
  for f in "${minified[@]}"; do [ -s "$f" ] || { echo "missing $f (bench/deps.txt)" >&2; exit 1; }; done
  (set +o pipefail; for _ in $(seq 1 40); do cat "${minified[@]}"; done | tr '\n\r' '  ' | head -c 5000000 >"$inputs/oneline.js")
fi
declare -A input=([load-php]=php20m.php [load-plain]=plain50m.txt [typing-plain]=plain50m.txt [oneline]=oneline.js
  [typing-oneline]=oneline.js [repaint-php]=php20m.php)
for ((round = 0; round < ${ROUNDS:-5}; round++)); do
  for c in ${CASES:-load-php load-plain typing-plain oneline typing-oneline repaint-php}; do
    a=(--case="$c" --input="$inputs/${input[$c]}")
    own_keys=()
    peer_keys=()
    if [ "$c" = typing-oneline ]; then
      own_keys=(--keys="${ONELINE_KEYS:-1000}")
      peer_keys=(--keys="${ONELINE_PEER_KEYS:-20}")
    fi
    run_side "$c: document window" "$peer" "$document_bin" "${a[@]}" "${own_keys[@]}"
    run_side "$c: QScintilla" "$peer" "$cases_bin" --side=qscintilla "${a[@]}" "${peer_keys[@]}"
  done
done
if [ "${IDLE:-1}" != 0 ]; then
  run_side "idle: document window" "$peer" "$document_bin" --case=idle
  run_side "idle: QScintilla" "$peer" "$cases_bin" --case=idle --side=qscintilla
fi
echo
awk -F'\t' '
  { key = $2 " | " $3; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    k = key SUBSEP $4; c = ++cnt[k]; val[k, c] = $5 + 0; unit[key] = $6 }
  function median(k,   c, i, j, t, a) {
    c = cnt[k]; if (!c) return ""
    for (i = 1; i <= c; i++) a[i] = val[k, i]
    for (i = 1; i <= c; i++) for (j = i + 1; j <= c; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return a[int((c + 1) / 2)]
  }
  END {
    print "| case | metric | document window | QScintilla | document / QScintilla |"
    print "|---|---|---|---|---|"
    for (i = 1; i <= n; i++) {
      key = order[i]; d = median(key SUBSEP "document"); q = median(key SUBSEP "qscintilla")
      split(key, p, " \\| ")
      printf "| %s | %s (%s) | %s | %s | %s |\n", p[1], p[2], unit[key], d == "" ? "-" : d, q == "" ? "-" : q,
        (d != "" && q != "" && q + 0 != 0) ? sprintf("%.2f", d / q) : "-"
    }
  }' "$peer"
if [ "$failed" != 0 ]; then
  echo "document.sh: a side failed (above); its figures are missing from the tables" >&2
  exit 1
fi
