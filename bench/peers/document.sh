#!/usr/bin/env bash
# Typing in a document window of the main window (bench_document: providers, countdowns and
# status bar) beside the bare editor control (editor_cases --side=ours) and Kate's editor
# part, under one xvfb-run X server: 1000 keys at the end of line 50 000 of a 2 MB PHP/HTML
# file made from the lexer tests' sample, each timed from the key press to the end of the
# forced repaint. The document window paints the editor inside the main window, so its view
# is smaller than the bare sides' 1280 x 800 window. Prints one Markdown table.
#   TALDRIX_BUILD_DIR=<build> bench/peers/document.sh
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
trap 'rm -f "$results"' EXIT
args=(--case=typing-php --input="$input")
nice "$document_bin" "${args[@]}" 2>/dev/null | grep '^RESULT' >>"$results" || echo "document window failed" >&2
nice "$cases_bin" --side=ours "${args[@]}" 2>/dev/null | grep '^RESULT' >>"$results" || echo "bare control failed" >&2
nice "$kate_bin" "${args[@]}" 2>/dev/null | grep '^RESULT' >>"$results" || echo "Kate part failed" >&2

awk -F'\t' '
  $3 ~ /key to paint/ { v[$3, $4] = $5; if (!($3 in seen)) { seen[$3] = 1; order[++n] = $3 } }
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
