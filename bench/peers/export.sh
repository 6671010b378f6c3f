#!/usr/bin/env bash
# Export of highlighted text (tools/export/taldrix-export: load data/LexLib.lxl, pick the
# lexer by file name, analyse and export the whole file) beside the highlighters that write
# HTML or RTF: pygmentize -f html and -f rtf (python3-pygments), source-highlight -f html and
# kate-syntax-highlighter -f html, on a large JavaScript file (jquery.js ten times over, from
# libjs-jquery) and a large PHP file (tcpdf.php, from php-tcpdf).
#
#   bench/peers/export.sh        RUNS (default 3) runs per command after one warm-up
#
# Prints hyperfine's mean wall time and the mean CPU time (user + system) of each tool, and
# the ratio ours / peer of each (CPU time is the steadier figure on a loaded machine).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$(realpath -m "$build/tools/export/taldrix-export")"
runs="${RUNS:-3}"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
# Debian's pygmentize, not one a Python version manager may put first on the path.
pygmentize=/usr/bin/pygmentize
for cmd in hyperfine "$pygmentize" source-highlight kate-syntax-highlighter python3; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

# Input packages, installed once when missing.
need=()
for pkg in libjs-jquery php-tcpdf; do
  dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null | grep -qx installed || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=""; [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for ((c = 0; c < 10; c++)); do cat /usr/share/javascript/jquery/jquery.js; done >"$work/jquery-x10.js"
cp /usr/share/php/tcpdf/tcpdf.php "$work/tcpdf.php"

# Mean wall and CPU time (ms) of result $2 of a hyperfine JSON file.
times_ms() {
  python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][int(sys.argv[2])]; \
print('%.0f %.0f' % (r['mean'] * 1000, (r['user'] + r['system']) * 1000))" "$1" "$2"
}
ratio() { python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }

# One table row per peer: input, format, peer, wall and CPU of ours and the peer, ratios.
compare() {
  local f="$1" format="$2"; shift 2
  local names=("$@") i=0
  hyperfine -N --warmup 1 --runs "$runs" --style none --export-json "$work/h.json" \
    "$tool $f --$format $work/ours.$format" "${names[@]}" >/dev/null 2>&1
  read -r ow oc < <(times_ms "$work/h.json" 0)
  for name in "${names[@]}"; do
    i=$((i + 1))
    read -r pw pc < <(times_ms "$work/h.json" "$i")
    echo "| $(basename "$f") | $(du -h "$f" | cut -f1) | $format | $(basename "${name%% *}") | $ow | $pw | $(ratio "$ow" "$pw") | $oc | $pc | $(ratio "$oc" "$pc") |"
  done
}

echo "Mean of $runs runs after one warm-up; wall and CPU (user + system) time in ms."
echo
echo "| input | size | format | peer | ours wall | peer wall | wall ours / peer | ours CPU | peer CPU | CPU ours / peer |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for f in "$work/jquery-x10.js" "$work/tcpdf.php"; do
  compare "$f" html \
    "$pygmentize -f html -o $work/pyg.html $f" \
    "source-highlight -f html -i $f -o $work/sh.html" \
    "kate-syntax-highlighter -f html -o $work/kate.html $f"
  compare "$f" rtf "$pygmentize -f rtf -o $work/pyg.rtf $f"
done
