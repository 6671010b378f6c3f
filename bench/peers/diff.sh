#!/usr/bin/env bash
# The line comparison (tools/taldrix-diff: read two UTF-8 files, key their lines, find a
# shortest edit script, pair the changes, print the differing rows and the totals) beside
# `diff --minimal`, plain `diff` and `git diff --no-index --minimal`, on generated code-like
# files of 10 000, 100 000 and 1 000 000 lines with 0.1 %, 1 % and 10 % of the lines
# changed (a third replaced, a third deleted, a third inserted), and on two unrelated files
# of 20 000 lines.
#
#   bench/peers/diff.sh          RUNS (default 5) runs per command after one warm-up
#                                SIZES (default "10000 100000 1000000") to pick sizes
#
# Prints hyperfine's mean wall and CPU (user + system) times per tool and the ratios
# ours / peer (CPU time is the steadier figure on a busy machine), and each tool's peak
# memory (maximum resident set from /usr/bin/time -v) with the ratio ours / diff --minimal.
# Before timing, the totals of taldrix-diff are checked against the "<" and ">" lines of
# diff --minimal (deleted + modified and added + modified must equal them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$(realpath -m "$build/tools/diff/taldrix-diff")"
runs="${RUNS:-5}"
sizes="${SIZES:-10000 100000 1000000}"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine diff git python3 /usr/bin/time; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Code-like lines: most made of random identifiers and numbers (so mostly distinct), one in
# six from a small stock of common lines (braces, blank lines, returns) that repeat, as in
# real sources. Seeded: every run compares the same files.
python3 - "$work" "$sizes" <<'PY'
import os, random, sys
work, sizes = sys.argv[1], [int(s) for s in sys.argv[2].split()]
stock = ["", "}", "{", "    }", "        return 0;", "    break;", "#endif", "    else", "// ----", "end;"]
words = ["value", "count", "index", "buffer", "line", "text", "node", "item", "state", "size",
         "result", "offset", "length", "first", "last", "next", "owner", "name", "key", "data"]
def line(r):
    if r.random() < 1 / 6:
        return r.choice(stock)
    indent = " " * (4 * r.randint(0, 3))
    return "%s%s = %s(%s, %d);" % (indent, r.choice(words) + str(r.randint(0, 999)),
                                   r.choice(words), r.choice(words), r.randint(0, 99999))
def write(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
for n in sizes:
    r = random.Random(n)
    base = [line(r) for _ in range(n)]
    write(os.path.join(work, "%d.txt" % n), base)
    for permille in (1, 10, 100):
        r = random.Random(n * 1000 + permille)
        edited = list(base)
        count = n * permille // 1000
        for at in sorted(r.sample(range(n), count), reverse=True):
            what = r.randrange(3)
            if what == 0:
                edited[at] = line(r)
            elif what == 1:
                del edited[at]
            else:
                edited.insert(at, line(r))
        write(os.path.join(work, "%d-%d.txt" % (n, permille)), edited)
r = random.Random(20000)
write(os.path.join(work, "unrelated-a.txt"), [line(r) for _ in range(20000)])
write(os.path.join(work, "unrelated-b.txt"), [line(r) for _ in range(20000)])
PY

# "wall CPU" in ms: hyperfine's mean wall time and mean user + system time of one command.
times_ms() {
  python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][int(sys.argv[2])]; \
print('%.0f %.0f' % (r['mean'] * 1000, (r['user'] + r['system']) * 1000))" "$1" "$2"
}
ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }
peak_mb() {
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt" || true
  awk '/Maximum resident set size/ { printf "%.1f", $6 / 1024 }' "$work/time.txt"
}

# The totals must agree with diff --minimal before anything is timed.
check() {
  local a="$1" b="$2" ours counts
  # Both exit with 1 when the files differ.
  "$tool" "$a" "$b" >"$work/ours.txt" || true
  diff --minimal "$a" "$b" >"$work/diff.txt" || true
  ours="$(tail -n 1 "$work/ours.txt" | sed 's/[^0-9]\+/ /g')"
  read -r added modified deleted <<<"$ours"
  counts="$(awk '/^</ { r++ } /^>/ { i++ } END { print r + 0, i + 0 }' "$work/diff.txt")"
  read -r removed inserted <<<"$counts"
  if [ $((deleted + modified)) -ne "$removed" ] || [ $((added + modified)) -ne "$inserted" ]; then
    echo "TOTALS DIFFER on $(basename "$b"): ours +$added ~$modified -$deleted, diff <$removed >$inserted" >&2
    exit 1
  fi
}

row() {
  local what="$1" a="$2" b="$3"
  check "$a" "$b"
  hyperfine -N -i --warmup 1 --runs "$runs" --style none --export-json "$work/h.json" \
    "$tool $a $b" "diff --minimal $a $b" "diff $a $b" "git diff --no-index --minimal $a $b" >/dev/null 2>&1
  local ow oc line="| $what"
  read -r ow oc < <(times_ms "$work/h.json" 0)
  line+=" | $ow / $oc"
  for i in 1 2 3; do
    read -r pw pc < <(times_ms "$work/h.json" "$i")
    line+=" | $pw / $pc | $(ratio "$ow" "$pw") / $(ratio "$oc" "$pc")"
  done
  local om mm pm gm
  om="$(peak_mb "$tool" "$a" "$b")"; mm="$(peak_mb diff --minimal "$a" "$b")"
  pm="$(peak_mb diff "$a" "$b")"; gm="$(peak_mb git diff --no-index --minimal "$a" "$b")"
  echo "$line | $om | $mm | $pm | $gm | $(ratio "$om" "$mm") |"
}

echo "Times: wall / CPU ms (means); ratios ours / peer, wall / CPU. Memory: peak resident MB."
echo
echo "| files | taldrix-diff | diff --minimal | ratio | diff | ratio | git diff --minimal | ratio |" \
  "ours MB | diff --minimal MB | diff MB | git MB | memory ratio (ours / diff --minimal) |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for n in $sizes; do
  for permille in 1 10 100; do
    row "$n lines, $(python3 -c "print('%g' % ($permille / 10))") % changed" "$work/$n.txt" "$work/$n-$permille.txt"
  done
done
row "20000 lines, unrelated" "$work/unrelated-a.txt" "$work/unrelated-b.txt"
