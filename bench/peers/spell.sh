#!/usr/bin/env bash
# Spell checking of a 1 MB Polish text (tools/taldrix-spell: a word list read, the text
# scanned by the spell checker as in an editor) beside `hunspell -l -d pl_PL` on the same
# text. Our list is made at run time from the Polish word list of `wpolish`
# (/usr/share/dict/polish) in the program's own format; nothing large is committed.
# The text is drawn from the same word list with a few words misspelt, so both sides
# mark about the same words. Prints hyperfine's means, the ratio ours / peer, our own
# split between reading the list and scanning, and how many words each side reported.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/spell/taldrix-spell"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine hunspell python3; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done
words=/usr/share/dict/polish
[ -f "$words" ] || { echo "missing $words (wpolish, bench/deps.txt)" >&2; exit 1; }
[ -f /usr/share/hunspell/pl_PL.dic ] || { echo "missing the pl_PL hunspell dictionary (hunspell-pl)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$tool" --make "$words" "$work/polski.dic" Polski pl 2>/dev/null

python3 - "$words" "$work/text.txt" <<'PY'
import random, sys
random.seed(61)
words = [w.strip() for w in open(sys.argv[1], encoding='utf-8') if w.strip()]
out, size, line = [], 0, []
while size < 1024 * 1024:
    w = random.choice(words)
    if random.random() < 0.03 and len(w) > 3:  # a typing slip: two letters swapped
        i = random.randrange(len(w) - 1)
        w = w[:i] + w[i + 1] + w[i] + w[i + 2:]
    line.append(w)
    if len(line) == 12:
        s = ' '.join(line) + '.\n'
        out.append(s[0].upper() + s[1:])
        size += len(s.encode())
        line = []
open(sys.argv[2], 'w', encoding='utf-8').write(''.join(out))
PY

mean_ms() { python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results']; print('%.1f' % (r[int(sys.argv[2])]['mean']*1000))" "$1" "$2"; }
# CPU time in user mode: on a loaded machine the steadier figure.
user_ms() { python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results']; print('%.1f' % (r[int(sys.argv[2])]['user']*1000))" "$1" "$2"; }
ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }

export LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8
hyperfine --warmup 0 --runs 3 --style none --export-json "$work/h.json" \
  "$tool $work/polski.dic $work/text.txt > /dev/null" \
  "hunspell -i utf-8 -l -d pl_PL $work/text.txt > /dev/null" >/dev/null
ours="$(mean_ms "$work/h.json" 0)"
theirs="$(mean_ms "$work/h.json" 1)"
ours_user="$(user_ms "$work/h.json" 0)"
theirs_user="$(user_ms "$work/h.json" 1)"
split="$("$tool" "$work/polski.dic" "$work/text.txt" --timing 2>&1 >"$work/ours.out")"
hunspell -i utf-8 -l -d pl_PL "$work/text.txt" > "$work/peer.out"

echo "| input | list | taldrix-spell ms | hunspell -l ms | ratio (ours/peer) | user ms ours / peer | user ratio | ours marked | hunspell reported |"
echo "|---|---|---|---|---|---|---|---|---|"
echo "| text.txt $(du -h "$work/text.txt" | cut -f1) | polski.dic $(du -h "$work/polski.dic" | cut -f1) | $ours | $theirs | $(ratio "$ours" "$theirs") | $ours_user / $theirs_user | $(ratio "$ours_user" "$theirs_user") | $(wc -l < "$work/ours.out") | $(wc -l < "$work/peer.out") |"
echo
echo "taldrix-spell: $split"
