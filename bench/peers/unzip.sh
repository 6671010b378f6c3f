#!/usr/bin/env bash
# Template archives: tools/taldrix-unzip (the project wizard's extractor: names checked,
# folders opened one by one without following links, every file written under a temporary
# name and renamed into place) beside `unzip -q` and `bsdtar -xf`, on one generated archive
# of about 50 MiB in 5 000 files (text that packs well, some random bytes, 50 folders),
# each run into a fresh folder. Prints hyperfine's means with the ratio ours / peer, and
# the instructions of one run of each under callgrind.
#   TALDRIX_BUILD_DIR=<build> bench/peers/unzip.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/taldrix-unzip"
[ -x "$tool" ] || { echo "missing $tool (build the target taldrix-unzip)" >&2; exit 1; }
for cmd in hyperfine valgrind python3 zip unzip bsdtar diff; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work/source" <<'PY'
import os, random, sys
out = sys.argv[1]
rng = random.Random(108)
words = ("projekt szablon strona plik folder funkcja zmienna klasa metoda wartość "
         "function return const let var class import export if else for while").split()
total, files = 50 * 1024 * 1024, 5000
for n in range(files):
    folder = os.path.join(out, "katalog%02d" % (n % 50))
    os.makedirs(folder, exist_ok=True)
    size = int(rng.expovariate(1.0) * total / files)
    if n % 10 == 0:
        data = rng.randbytes(size)
    else:
        text = []
        length = 0
        while length < size:
            line = " ".join(rng.choice(words) for _ in range(rng.randint(3, 12))) + ";\n"
            text.append(line)
            length += len(line.encode())
        data = "".join(text).encode()[:size]
    with open(os.path.join(folder, "plik%04d.%s" % (n, "bin" if n % 10 == 0 else "js")), "wb") as f:
        f.write(data)
PY
(cd "$work/source" && zip -q -r "$work/a.zip" .)
size_mib="$(du -sm --apparent-size "$work/source" | cut -f1)"
archive_mib="$(du -m --apparent-size "$work/a.zip" | cut -f1)"

# All three must make the same tree before their times mean anything.
"$tool" "$work/a.zip" "$work/ours"
unzip -q "$work/a.zip" -d "$work/unzip"
mkdir "$work/bsdtar" && bsdtar -xf "$work/a.zip" -C "$work/bsdtar"
diff -r "$work/ours" "$work/unzip" && diff -r "$work/ours" "$work/bsdtar" && diff -r "$work/ours" "$work/source"

instructions() {
  rm -rf "$work/out" "$work"/cg.* && mkdir "$work/out"
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>&1
  awk '/^summary:/ {print $2}' "$work/cg.out"
}
our_ir="$(instructions "$tool" "$work/a.zip" "$work/out")"
unzip_ir="$(instructions unzip -q "$work/a.zip" -d "$work/out")"
bsdtar_ir="$(instructions bsdtar -xf "$work/a.zip" -C "$work/out")"

hyperfine -N --warmup 2 --runs 15 --style none --export-json "$work/h.json" \
  --prepare "rm -rf $work/out" --prepare "rm -rf $work/out" --prepare "sh -c 'rm -rf $work/out && mkdir $work/out'" \
  "$tool $work/a.zip $work/out" "unzip -q $work/a.zip -d $work/out" "bsdtar -xf $work/a.zip -C $work/out" >/dev/null
rm -rf "$work/out"
python3 - "$work/h.json" "$size_mib" "$archive_mib" "$our_ir" "$unzip_ir" "$bsdtar_ir" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
size, packed = sys.argv[2], sys.argv[3]
ir = [int(x) for x in sys.argv[4:7]]
names = ["taldrix-unzip", "unzip -q", "bsdtar -xf"]
ours = r[0]["mean"]
print(f"5000 files, {size} MiB unpacked, {packed} MiB packed")
print()
print("| tool | mean ms | ± ms | ratio (ours/peer) | instructions | ratio (ours/peer) |")
print("|---|---|---|---|---|---|")
for name, x, i in zip(names, r, ir):
    print("| %s | %.1f | %.1f | %.2f | %d | %.2f |" % (name, x["mean"] * 1000, x["stddev"] * 1000, ours / x["mean"], i, ir[0] / i))
PY
