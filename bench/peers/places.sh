#!/usr/bin/env bash
# The places tree's listing of a whole folder tree (bench_places: list every folder, order the
# entries folders first and by name without regard to case, print kind and path) beside
# `find DIR -printf '%y %p\n' | sort`, on a generated tree of 100 000 files in 10 000 folders
# (100 folders of 100 sub-folders, 10 files in each sub-folder).
#
#   bench/peers/places.sh        RUNS (default 10) runs per command after two warm-ups
#
# Prints hyperfine's mean wall and CPU (user + system) times and the ratios ours / peer.
# Before timing, both must print the same set of lines.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$(realpath -m "$build/bench/bench_places")"
runs="${RUNS:-10}"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine find sort python3; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/drzewo"
python3 - "$tree" <<'PY'
import os, sys
tree = sys.argv[1]
for a in range(100):
    for b in range(100):
        d = os.path.join(tree, "Kat%02d" % a, "pod%02d" % b)
        os.makedirs(d)
        for f in range(10):
            open(os.path.join(d, "plik%d.%s" % (f, ("php", "css", "js", "txt", "HTML")[f % 5])), "w").close()
PY

"$tool" "$tree" | sort >"$work/ours.txt"
find "$tree" -mindepth 1 -printf '%y %p\n' | sort >"$work/find.txt"
cmp -s "$work/ours.txt" "$work/find.txt" || { echo "LISTINGS DIFFER" >&2; diff "$work/ours.txt" "$work/find.txt" | head >&2; exit 1; }

hyperfine -N --warmup 2 --runs "$runs" --style none --export-json "$work/h.json" \
  "$tool $tree" >/dev/null 2>&1
hyperfine --warmup 2 --runs "$runs" --style none --export-json "$work/p.json" \
  "find $tree -printf '%y %p\n' | sort" >/dev/null 2>&1
read -r ow oc < <(python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][0]; \
print('%.0f %.0f' % (r['mean'] * 1000, (r['user'] + r['system']) * 1000))" "$work/h.json")
read -r pw pc < <(python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][0]; \
print('%.0f %.0f' % (r['mean'] * 1000, (r['user'] + r['system']) * 1000))" "$work/p.json")
ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }
echo "Times: wall / CPU ms (means); ratio ours / peer, wall / CPU. $(wc -l <"$work/ours.txt") entries."
echo
echo "| tree | bench_places | find -printf \\| sort | ratio |"
echo "|---|---|---|---|"
echo "| 100 000 files in 10 000 folders | $ow / $oc | $pw / $pc | $(ratio "$ow" "$pw") / $(ratio "$oc" "$pc") |"
