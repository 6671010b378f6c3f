#!/usr/bin/env bash
# The coding detection of loaded documents beside the statistical guesser (uchardet) alone
# and ICU's charset detector (ucsdet) alone. Two corpora:
#   man        real texts: the Polish, Czech, Russian and German manual pages installed on
#              this machine, rendered as plain text and converted to the code pages their
#              users write in (UTF-8, Windows-1250, ISO 8859-2, CP852, Windows-1251, KOI8-R,
#              CP866, Windows-1252); nothing of them is kept in the repository
#   generated  N files of a few lines to a few hundred, picked from the sentences of the
#              test data, in the same code pages
# Prints, per engine, how many files it names a code page for that reads them as written
# (the truth), its speed in MB/s and the ratio of the times (ours / engine: below 1 means
# faster than that engine), then the agreement by language and coding.
#   TALDRIX_BUILD_DIR=<build> bench/peers/detect.sh [man | generated [N]]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-build-bench}"
tool="$build/tools/taldrix-detect"
corpus="${1:-man}"
count="${2:-200}"
[ -x "$tool" ] || { echo "detect.sh: build taldrix-detect first ($tool)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ "$corpus" = man ]; then
  command -v groff >/dev/null || { echo "detect.sh: the man corpus needs groff" >&2; exit 2; }
  python3 - /usr/share/man "$work/files" <<'PY'
import gzip, os, subprocess, sys
man, out = sys.argv[1], sys.argv[2]
os.makedirs(out)
codings = {"pl": ("polish", ["utf-8", "cp1250", "iso8859_2", "cp852"]),
           "cs": ("czech", ["utf-8", "cp1250", "iso8859_2", "cp852"]),
           "ru": ("russian", ["utf-8", "cp1251", "koi8_r", "cp866"]),
           "de": ("german", ["utf-8", "cp1252"])}
# Typography the 8-bit code pages lack, written as their users write it.
plain = str.maketrans({"\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"', "\u201e": '"',
                       "\u2010": "-", "\u2013": "-", "\u2014": "-", "\u2212": "-", "\u2022": "*",
                       "\u00b7": "*", "\u2026": "...", "\u00a0": " ", "\u00ab": '"', "\u00bb": '"',
                       "\u27e8": "<", "\u27e9": ">"})
n = 0
for lang, (name, targets) in sorted(codings.items()):
    folder = os.path.join(man, lang)
    pages = sorted(os.path.join(d, f) for d, _, fs in os.walk(folder) for f in fs)
    for page in pages[:40]:
        source = gzip.open(page).read() if page.endswith(".gz") else open(page, "rb").read()
        text = subprocess.run(["groff", "-k", "-Tutf8", "-mandoc", "-P-cbou"], input=source,
                              capture_output=True).stdout.decode("utf-8", "replace")
        text = text.translate(plain)
        if not 2000 <= len(text.encode("utf-8")) <= 100000 or not any(ord(c) > 127 for c in text):
            continue
        for coding in targets:
            data = text.replace("\n", "\r\n").encode(coding, "replace")
            with open(os.path.join(out, f"{n:03d}-{name}-{coding}.txt"), "wb") as f:
                f.write(data)
            n += 1
PY
else
python3 - "$root/document/encoding/tests/data" "$work/files" "$count" <<'PY'
import os, random, re, sys
src, out, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
os.makedirs(out)
codings = {"polish": ["utf-8", "cp1250", "iso8859_2", "cp852"],
           "czech": ["utf-8", "cp1250", "iso8859_2", "cp852"],
           "german": ["utf-8", "cp1250", "iso8859_2", "cp852"],
           "russian": ["utf-8", "cp1251", "koi8_r"]}
pairs = [(l, c) for l in sorted(codings) for c in codings[l]]
rng = random.Random(49)
for n in range(count):
    lang, coding = pairs[n % len(pairs)]
    text = open(os.path.join(src, lang + ".txt"), encoding="utf-8").read()
    sentences = [s for s in re.split(r"(?<=[.!?])\s+", text) if s.strip()]
    # A few lines to a few hundred: short notes as well as long documents.
    picked = [rng.choice(sentences) for _ in range(rng.choice([2, 4, 8, 30, 120, 400]))]
    lines, line = [], []
    for s in picked:
        line.append(s)
        if rng.random() < 0.3:
            lines.append(" ".join(line)); line = []
    lines.append(" ".join(line))
    with open(os.path.join(out, f"{n:03d}-{lang}-{coding}.txt"), "wb") as f:
        f.write("\r\n".join(lines).encode(coding))
PY
fi

for engine in taldrix uchardet icu; do
  "$tool" --engine "$engine" --repeat 5 "$work"/files/*.txt >"$work/$engine.out" 2>"$work/$engine.err"
done

python3 - "$work" <<'PY'
import collections, os, re, sys
work = sys.argv[1]
codecs = {65001: "utf-8", 1250: "cp1250", 28592: "iso8859_2", 852: "cp852", 1251: "cp1251", 20866: "koi8_r",
          866: "cp866", 1252: "cp1252", 28591: "latin_1", 28605: "iso8859_15", 1257: "cp1257", 1254: "cp1254",
          28595: "iso8859_5", 855: "cp855", 10007: "mac_cyrillic", 10029: "mac_latin2", 850: "cp850", 437: "cp437",
          1253: "cp1253", 28597: "iso8859_7", 21866: "koi8_u", 28594: "iso8859_4", 28603: "iso8859_13"}
def agrees(path, page):
    truth = re.match(r"\d+-\w+-(.+)\.txt", os.path.basename(path)).group(1)
    data = open(path, "rb").read()
    if page not in codecs:
        return False
    try:
        return data.decode(codecs[page]) == data.decode(truth)
    except UnicodeDecodeError:
        return False
engines = [("taldrix", "ours (DetectEncoding)"), ("uchardet", "uchardet alone"), ("icu", "ICU ucsdet alone")]
speed, hits, groups = {}, {}, collections.defaultdict(dict)
for key, _ in engines:
    err = open(os.path.join(work, key + ".err")).read()
    b, s = re.search(r"bytes=(\d+) seconds=([\d.]+)", err).groups()
    speed[key] = int(b) / 1e6 / float(s)
    rows = [l.rsplit("\t", 1) for l in open(os.path.join(work, key + ".out")).read().splitlines()]
    hits[key] = sum(agrees(p, int(c)) for p, c in rows)
    for p, c in rows:
        g = re.match(r"\d+-(\w+-.+)\.txt", os.path.basename(p)).group(1)
        ok, n = groups[g].get(key, (0, 0))
        groups[g][key] = (ok + agrees(p, int(c)), n + 1)
total = len(rows)
size = sum(os.path.getsize(p) for p, _ in rows)
print(f"{total} files, {size / 1e6:.2f} MB; speed: best of 5 passes over the files in memory")
print()
print("| engine | agrees with the truth | MB/s | time ours / engine |")
print("|---|---|---|---|")
for key, name in engines:
    print(f"| {name} | {hits[key]}/{total} ({100 * hits[key] / total:.1f} %) | {speed[key]:.1f} "
          f"| {speed[key] / speed['taldrix']:.2f} |")
print()
print("| language-coding | " + " | ".join(n for _, n in engines) + " |")
print("|---|" + "---|" * len(engines))
for g in sorted(groups):
    print(f"| {g} | " + " | ".join(f"{groups[g][k][0]}/{groups[g][k][1]}" for k, _ in engines) + " |")
PY
