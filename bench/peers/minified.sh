#!/usr/bin/env bash
# Large minified JavaScript on one line: our analysis with the finishing pass
# (taldrix-lexdump --ranges: the library's JavaScript lexer over the whole text, then the
# styled ranges, caret zones, folds, staples and separator lines a view reads, as the
# program builds them in the background after an open) beside kate-syntax-highlighter
# (package libkf5syntaxhighlighting-tools, HTML output to /dev/null) on the same files.
#
#   TALDRIX_BUILD_DIR=<build> [RUNS=3] [SIZE_MB=36] bench/peers/minified.sh
#
# Inputs, generated into <build>/minified-inputs (nothing is downloaded):
#   random   random JavaScript tokens (names, keywords, numbers, strings, regular
#            expressions, operators, brackets in any order), one line of SIZE_MB MB
#   bundle   a minified module snippet written here, repeated to SIZE_MB MB on one line
# Prints, per input, the median wall time and peak resident memory (/usr/bin/time) of RUNS
# runs of each tool, the ratio ours / kate, and our peak memory in bytes per byte of text
# above the same tool's on an empty file.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
runs="${RUNS:-3}"
size_mb="${SIZE_MB:-36}"
lexdump="$build/tools/lexdump/taldrix-lexdump"
library="$root/data/LexLib.lxl"
[ -x "$lexdump" ] || { echo "missing $lexdump (cmake --build $build --target taldrix-lexdump)" >&2; exit 1; }
for cmd in kate-syntax-highlighter /usr/bin/time; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

inputs="$build/minified-inputs"
mkdir -p "$inputs"
python3 - "$inputs" "$size_mb" <<'PY'
import os, random, sys
folder, size = sys.argv[1], int(sys.argv[2]) * 1000 * 1000
bundle_path = os.path.join(folder, f"bundle-{sys.argv[2]}m.js")
random_path = os.path.join(folder, f"random-{sys.argv[2]}m.js")

# A module the way a minifier leaves it: short names, comma chains, nested functions,
# object literals, template strings, a regular expression, no line breaks.
snippet = (
    '!function(e,t){"use strict";var n=function(e){return e&&e.__esModule?e:{default:e}},'
    'r=Object.prototype.hasOwnProperty,o=/^(?:[a-z][\\w-]*)(?:\\.[a-z][\\w-]*)*$/i;'
    'function i(e,t,n){for(var r=0,i=e.length;r<i;r++){var a=e[r];if(t.call(n,a,r,e)===!1)break}return e}'
    'function a(e){return null==e?"":String(e).replace(/[&<>"\']/g,function(e){return"&#"+e.charCodeAt(0)+";"})}'
    'var s={version:"3.7.1",cache:new Map,init:function(e){var t=this;return i(e,function(e,n){t.cache.set(n,e)}),t},'
    'get:function(e){return this.cache.has(e)?this.cache.get(e):void 0},render:function(e,t){return`<div class="${a(e)}">'
    '${t.map(e=>`<span>${a(e)}</span>`).join("")}</div>`}};'
    'e.exports=s,t.default=s,t.q=function(e,t){var n=[];return e.forEach(function(e){o.test(e)&&n.push(t?e.toUpperCase():e)}),n}'
    '}(typeof module<"u"?module:{exports:{}},typeof exports<"u"?exports:{});'
    'const u=async(e,{retries:t=3,delay:n=250}={})=>{for(let r=0;r<=t;r++)try{return await fetch(e)}catch(o){if(r===t)throw o;'
    'await new Promise(e=>setTimeout(e,n*2**r))}};class c extends Array{constructor(...e){super(...e),this.id=Symbol("c")}'
    'static from(e){return new c(...e)}sum(){return this.reduce((e,t)=>e+t,0)}get last(){return this[this.length-1]}};'
)
def write(path, pieces):
    if os.path.exists(path) and os.path.getsize(path) >= size:
        return
    with open(path, "w") as f:
        written = 0
        for piece in pieces:
            f.write(piece)
            written += len(piece)
            if written >= size:
                break

def repeated():
    while True:
        yield snippet

def random_tokens():
    rng = random.Random(20261218)
    words = ["var", "let", "const", "function", "return", "if", "else", "for", "while", "new",
             "this", "typeof", "null", "true", "false", "class", "extends", "async", "await"]
    ops = ["=", "+", "-", "*", "/", "%", "==", "===", "!==", "&&", "||", "?", ":", ",", ";",
           ".", "=>", "<", ">", "<=", "+=", "++", "!", "(", ")", "[", "]", "{", "}"]
    chunk = []
    while True:
        k = rng.random()
        if k < 0.3:
            tok = "".join(rng.choice("abcdefghijklmnopqrstuvwxyz_$") for _ in range(rng.randint(1, 8)))
        elif k < 0.4:
            tok = rng.choice(words) + " "
        elif k < 0.5:
            tok = str(rng.randint(0, 100000))
        elif k < 0.55:
            tok = '"' + "".join(rng.choice("abc xyz019") for _ in range(rng.randint(0, 12))) + '"'
        elif k < 0.57:
            tok = "/[a-z]+\\d*/g"
        else:
            tok = rng.choice(ops)
        chunk.append(tok)
        if len(chunk) >= 4096:
            yield "".join(chunk)
            chunk = []

write(bundle_path, repeated())
write(random_path, random_tokens())
PY
: >"$inputs/empty.js"

# measure ours|kate FILE: "seconds kilobytes" of one run (wall time, maximum resident set).
measure() {
  local command
  if [ "$1" = ours ]; then
    command=("$lexdump" "$library" "$2" --ranges)
  else
    command=(kate-syntax-highlighter -f html -o /dev/null "$2")
  fi
  /usr/bin/time -f "%e %M" -o "$inputs/time.txt" "${command[@]}" >/dev/null 2>"$inputs/stderr.txt" || {
    echo "failed: ${command[*]}" >&2; tail -5 "$inputs/stderr.txt" >&2; return 1; }
  cat "$inputs/time.txt"
}
# median N ours|kate FILE: the median of N runs, "seconds kilobytes".
median() {
  local n="$1"; shift
  for _ in $(seq "$n"); do measure "$@"; done | sort -n | awk '{t[NR]=$1; m[NR]=$2} END {i=int((NR+1)/2); print t[i], m[i]}'
}

read -r _ ours_empty_kb < <(median 1 ours "$inputs/empty.js")
read -r _ kate_empty_kb < <(median 1 kate "$inputs/empty.js")
echo "| input | size | taldrix-lexdump --ranges s | peak MB | kate-syntax-highlighter s | peak MB | ratio (ours/kate) | our bytes a byte above empty |"
echo "|---|---|---|---|---|---|---|---|"
for input in "$inputs/random-${size_mb}m.js" "$inputs/bundle-${size_mb}m.js"; do
  bytes=$(stat -c %s "$input")
  read -r ours_s ours_kb < <(median "$runs" ours "$input")
  read -r kate_s kate_kb < <(median "$runs" kate "$input")
  awk -v name="$(basename "$input")" -v b="$bytes" -v os="$ours_s" -v ok="$ours_kb" -v ks="$kate_s" -v kk="$kate_kb" -v oe="$ours_empty_kb" \
    'BEGIN {printf "| %s | %.1f MB | %.2f | %.0f | %.2f | %.0f | %.2f | %.1f |\n", name, b/1e6, os, ok/1024, ks, kk/1024, os/ks, (ok-oe)*1024/b}'
done
