#!/usr/bin/env bash
# The document statistics (tools/taldrix-stats: decode a UTF-8 file in pieces and
# count characters, words and lines in each, index and sort the word table; the MD5 of the file read
# in pieces) beside the shell's tools on the same generated Polish text of 50 MiB:
#   counts  taldrix-stats FILE          beside  wc -lwm FILE
#   words   taldrix-stats --words FILE  beside  tr -cs LETTERS '\n' | sort | uniq -c | sort -rn
#   MD5     taldrix-stats --md5 FILE    beside  md5sum FILE
#
#   bench/peers/stats.sh     RUNS (default 5) runs per command after one warm-up
#                            MIB (default 50) size of the text
#
# Prints hyperfine's mean wall and CPU (user + system) times and the ratios ours / peer (CPU
# time is the steadier figure on a busy machine). The goal for the counts: within 2 x wc.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$(realpath -m "$build/tools/stats/taldrix-stats")"
runs="${RUNS:-5}"
mib="${MIB:-50}"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine wc tr sort uniq md5sum python3; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
text="$work/tekst.txt"

# Sentences of Polish words, a stock of common ones and rarer inflected forms (so the word
# table fills past its cap), capitals at the starts, punctuation and CR LF line ends. Seeded:
# every run counts the same text.
python3 - "$text" "$mib" <<'PY'
import random, sys
path, mib = sys.argv[1], int(sys.argv[2])
r = random.Random(158)
stems = ("dom kot pies żółw łąka źródło ćma gęś jaźń miasto rzeka szkoła książka woda ogień "
         "świat człowiek dzień noc słońce księżyc droga zamek las góra morze wiatr deszcz śnieg "
         "praca czas życie ręka głowa serce oko ucho nos ząb stół krzesło okno drzwi ściana").split()
endings = ["", "a", "u", "em", "ie", "y", "om", "ami", "ach", "ów", "ę", "ą", "ej", "ich", "ymi"]
common = "i w na z do się nie że to jest jak ale o po od za co tak już".split()
words = [s + e for s in stems for e in endings]
rare = ["".join(r.choice("abcćdeęfghijklłmnńoóprsśtuwyzźż") for _ in range(r.randint(4, 11)))
        for _ in range(30000)]
target = mib * 1024 * 1024
out, size = [], 0
while size < target:
    sentence = []
    for _ in range(r.randint(5, 14)):
        x = r.random()
        sentence.append(r.choice(common) if x < 0.4 else r.choice(words) if x < 0.95 else r.choice(rare))
    sentence[0] = sentence[0].capitalize()
    line = " ".join(sentence) + r.choice([".", ",", "!", "?", ";", " -", ":"]) + "\r\n"
    out.append(line)
    size += len(line.encode("utf-8"))
with open(path, "w", encoding="utf-8", newline="") as f:
    f.write("".join(out))
PY

times_ms() {
  python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][int(sys.argv[2])]; \
print('%.0f %.0f' % (r['mean'] * 1000, (r['user'] + r['system']) * 1000))" "$1" "$2"
}
ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }

# The digests must agree before anything is timed.
[ "$("$tool" --md5 "$text" | cut -c1-32)" = "$(md5sum "$text" | cut -c1-32)" ] ||
  { echo "MD5 DIFFERS from md5sum" >&2; exit 1; }

letters='A-Za-ząćęłńóśźżĄĆĘŁŃÓŚŹŻ'
row() {
  local what="$1" ours="$2" peer="$3" ow oc pw pc
  hyperfine -i --warmup 1 --runs "$runs" --style none --export-json "$work/h.json" "$ours" "$peer" >/dev/null 2>&1
  read -r ow oc < <(times_ms "$work/h.json" 0)
  read -r pw pc < <(times_ms "$work/h.json" 1)
  echo "| $what | $ow / $oc | $pw / $pc | $(ratio "$ow" "$pw") / $(ratio "$oc" "$pc") |"
}

echo "Text: $(du -h "$text" | cut -f1) ($(wc -l <"$text") lines); times: wall / CPU ms (means); ratio ours / peer."
echo
echo "| what | taldrix-stats | peer | ratio |"
echo "|---|---|---|---|"
row "counts (peer: wc -lwm)" "$tool $text" "wc -lwm $text"
row "word table (peer: tr | sort | uniq -c | sort -rn)" "$tool --words $text" \
  "tr -cs '$letters' '\n' < $text | sort | uniq -c | sort -rn"
row "MD5 (peer: md5sum)" "$tool --md5 $text" "md5sum $text"
