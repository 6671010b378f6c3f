#!/usr/bin/env bash
# Finding and replacing every match (tools/search/taldrix-search: load a UTF-8 file into a
# headless editor, then find all matches and mark them, or replace all of them as one
# change and write the text out) beside ripgrep (rg -c, counting) and sed -E (replacing),
# on a generated 20 MB text: a word and a regular expression, case-sensitive in all tools.
#
#   bench/peers/search.sh        RUNS (default 3) runs per command after one warm-up
#
# Prints hyperfine's mean wall time and the mean CPU time (user + system) of each tool, and
# the ratio ours / peer of each. The replaced texts of ours and sed are compared byte for
# byte and the counts of ours and rg are printed side by side (rg counts matching lines;
# the generated text has at most one match of each pattern per line).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$(realpath -m "$build/tools/taldrix-search")"
runs="${RUNS:-3}"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine rg sed python3; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# 20 MB of lines of made-up words; one line in two holds "needle", and words ending in
# "ing" come often. Seeded, so every run searches the same text.
python3 - "$work/text.txt" <<'PY'
import random, sys
random.seed(57)
words = ["alpha", "beta", "gamma", "delta", "running", "jumping", "sing", "kettle", "lamp",
         "river", "stone", "window", "paper", "cloud", "orange", "violet", "engine", "ring"]
out, size = [], 0
while size < 20_000_000:
    line = " ".join(random.choice(words) for _ in range(7))
    if random.random() < 0.5:
        line += " needle"
    out.append(line)
    size += len(line) + 1
open(sys.argv[1], "w").write("\n".join(out) + "\n")
PY
f="$work/text.txt"

times_ms() {
  python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][int(sys.argv[2])]; \
print('%.0f %.0f' % (r['mean'] * 1000, (r['user'] + r['system']) * 1000))" "$1" "$2"
}
ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }

# One row: what, ours' command, the peer's command.
row() {
  local what="$1" ours="$2" peer="$3"
  hyperfine --warmup 1 --runs "$runs" --style none --export-json "$work/h.json" "$ours" "$peer" >/dev/null 2>&1
  read -r ow oc < <(times_ms "$work/h.json" 0)
  read -r pw pc < <(times_ms "$work/h.json" 1)
  echo "| $what | $(basename "${peer%% *}") | $ow | $pw | $(ratio "$ow" "$pw") | $oc | $pc | $(ratio "$oc" "$pc") |"
}

word=needle
expr='[a-z]+ing'
with_word=pin
expr_group='([a-z]+)ing'
with_group='\1ed'

echo "counts: word ours $("$tool" find --case "$word" "$f") rg $(rg -c "$word" "$f");" \
  "expression ours $("$tool" find --regex --case "$expr" "$f") (rg counts lines: $(rg -c "$expr" "$f"))"
"$tool" replace --case "$word" "$with_word" "$f" "$work/ours-word.txt" >/dev/null
sed -E "s/$word/$with_word/g" "$f" >"$work/sed-word.txt"
"$tool" replace --regex --case "$expr_group" "$with_group" "$f" "$work/ours-expr.txt" >/dev/null
sed -E "s/$expr_group/$with_group/g" "$f" >"$work/sed-expr.txt"
cmp -s "$work/ours-word.txt" "$work/sed-word.txt" && echo "word replaced alike" || echo "WORD REPLACEMENTS DIFFER"
cmp -s "$work/ours-expr.txt" "$work/sed-expr.txt" && echo "expression replaced alike" || echo "EXPRESSION REPLACEMENTS DIFFER"

echo
echo "| operation on $(du -h "$f" | cut -f1) | peer | ours wall ms | peer wall ms | wall ratio | ours CPU ms | peer CPU ms | CPU ratio |"
echo "|---|---|---|---|---|---|---|---|"
row "find all: word" "$tool find --case $word $f" "rg -c $word $f"
row "find all: expression" "$tool find --regex --case '$expr' $f" "rg -c '$expr' $f"
row "replace all: word" "$tool replace --case $word $with_word $f $work/o1.txt" "sed -E 's/$word/$with_word/g' $f > $work/s1.txt"
row "replace all: expression" "$tool replace --regex --case '$expr_group' '$with_group' $f $work/o2.txt" \
  "sed -E 's/$expr_group/$with_group/g' $f > $work/s2.txt"
