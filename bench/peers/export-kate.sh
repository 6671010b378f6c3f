#!/usr/bin/env bash
# Highlight to HTML (tools/export/taldrix-export) and the analysis alone
# (tools/lexdump/taldrix-lexdump --folds) beside kate-syntax-highlighter -f html, start-up
# excluded: medians of RUNS (default 11) rounds in which the tools run one after the other,
# each less its median on an empty file of the same type; peak memory of the analysis; and
# whether the text of our HTML is the input's (tags dropped, references resolved, blanks
# compared after tab expansion).
#
#   bench/peers/export-kate.sh
#
# TALDRIX_EXPORT and TALDRIX_LEXDUMP name other builds of the two tools (a build to compare).
# Inputs: real files from Debian packages (installed here when missing), some many times over.
read -r -d '' INPUTS <<'TABLE' || true
jquery             libjs-jquery          /usr/share/javascript/jquery/jquery.js                 js   1
jquery-x10         libjs-jquery          /usr/share/javascript/jquery/jquery.js                 js   10
sqlite3            libsqlite3-dev        /usr/include/sqlite3.h                                 h    1
sqlite3-x8         libsqlite3-dev        /usr/include/sqlite3.h                                 h    8
latex_ltx          texlive-latex-base    /usr/share/texlive/texmf-dist/tex/latex/base/latex.ltx tex  1
tcpdf              php-tcpdf             /usr/share/php/tcpdf/tcpdf.php                         php  1
gtkwidget          libgtk-3-doc          /usr/share/gtk-doc/html/gtk3/GtkWidget.html            html 1
gtk3-devhelp       libgtk-3-doc          /usr/share/gtk-doc/html/gtk3/gtk3.devhelp2             xml  1
TABLE
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
export_tool="$(realpath -m "${TALDRIX_EXPORT:-$build/tools/export/taldrix-export}")"
lexdump="$(realpath -m "${TALDRIX_LEXDUMP:-$build/tools/lexdump/taldrix-lexdump}")"
runs="${RUNS:-11}"
for t in "$export_tool" "$lexdump"; do
  [ -x "$t" ] || { echo "missing $t (build with scripts/bench.sh)" >&2; exit 1; }
done
command -v kate-syntax-highlighter >/dev/null || { echo "missing kate-syntax-highlighter (bench/deps.txt)" >&2; exit 1; }

need=()
while read -r _ pkg _ _ _; do
  [ -n "${pkg:-}" ] || continue
  dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null | grep -qx installed || need+=("$pkg")
done <<<"$INPUTS"
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=""; [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
  mapfile -t need < <(printf '%s\n' "${need[@]}" | sort -u)
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
files=()
while read -r name _ path ext copies; do
  [ -n "${name:-}" ] || continue
  python3 "$root/bench/peers/highlight_compare.py" normalize "$path" "$work/one"
  for ((c = 0; c < copies; c++)); do cat "$work/one"; done >"$work/$name.$ext"
  files+=("$work/$name.$ext")
done <<<"$INPUTS"
python3 "$root/bench/peers/export_kate.py" "$work" "$export_tool" "$lexdump" "$root/data/LexLib.lxl" "$runs" "${files[@]}"
