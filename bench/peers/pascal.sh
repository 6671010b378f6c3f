#!/usr/bin/env bash
# The Pascal interpreter (tools/taldrix-pas: compile, then run with a statement hook that does
# nothing but the pump test, and with step, time, recursion and size limits on) beside
# python3 on the same programs (bench/peers/pascal/*.pas and *.py): a 10^7-step integer loop,
# 10^5 string appends with Copy/Pos, recursive fib(27), 10^6 calls and 10^5 rounds of two
# adapter calls (a method entry, TStringList.Count, and a published property, TFont.Size)
# beside python3 method and property access, and, through --document, an editor's lines read
# one by one (ActiveEditor.Lines[i] over 50 000 and 100 000 lines) and 10^5 caret writes
# (ActiveEditor.CaretStrPos) beside python3 indexing a list and setting a property. Prints hyperfine's
# means, the ratio ours / python3 (goal: at most 2), callgrind instruction counts of one run
# each, and the compile times of generated units of 10^4 and 10^5 lines.
#   TALDRIX_BUILD_DIR=<build> [PYTHON=python3] bench/peers/pascal.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/tools/pas/taldrix-pas"
programs="$root/bench/peers/pascal"
# The distribution's interpreter: a version manager's shim would add its own start-up.
python="${PYTHON:-$( [ -x /usr/bin/python3 ] && echo /usr/bin/python3 || command -v python3 )}"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine valgrind "$python"; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

ratio() { "$python" -c "import sys; print('%.2f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }
mean_ms() { "$python" -c "import json,sys; r=json.load(open(sys.argv[1]))['results']; print('%.1f' % (r[int(sys.argv[2])]['mean']*1000))" "$1" "$2"; }
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>&1
  grep '^summary:' "$work/cg.out" | awk '{print $2}'
}

echo "Peer: $("$python" --version 2>&1)"
echo
echo "| program | taldrix-pas ms | python3 ms | ratio (ours/peer) | taldrix-pas Ir | python3 Ir | Ir ratio |"
echo "|---|---|---|---|---|---|---|"
for name in loop strings fib calls adapter; do
  ours_out="$("$tool" "$programs/$name.pas")"
  peer_out="$("$python" "$programs/$name.py")"
  [ "$ours_out" = "$peer_out" ] || { echo "$name: outputs differ ($ours_out / $peer_out)" >&2; exit 1; }
  hyperfine -N --warmup 1 --runs 5 --style none --export-json "$work/h.json" \
    "$tool $programs/$name.pas" "$python $programs/$name.py" >/dev/null
  ours="$(mean_ms "$work/h.json" 0)"
  peer="$(mean_ms "$work/h.json" 1)"
  our_ir="$(instructions "$tool" "$programs/$name.pas")"
  peer_ir="$(instructions "$python" "$programs/$name.py")"
  echo "| $name | $ours | $peer | $(ratio "$ours" "$peer") | $our_ir | $peer_ir | $(ratio "$our_ir" "$peer_ir") |"
done

# The editor's lines and caret through a document window: the same file for both.
for lines in 50000 100000; do
  "$python" -c "import sys; open(sys.argv[1], 'w').write(''.join('linia %d tekstu\n' % i for i in range(int(sys.argv[2]))))" \
    "$work/memo$lines.txt" "$lines"
done
for run in "memo_lines 50000" "memo_lines 100000" "memo_caret 100000"; do
  set -- $run
  name="$1"; doc="$work/memo$2.txt"
  ours_out="$("$tool" "$programs/$name.pas" --document "$doc")"
  peer_out="$("$python" "$programs/$name.py" "$doc")"
  [ "$ours_out" = "$peer_out" ] || { echo "$name: outputs differ ($ours_out / $peer_out)" >&2; exit 1; }
  hyperfine -N --warmup 1 --runs 5 --style none --export-json "$work/h.json" \
    "$tool $programs/$name.pas --document $doc" "$python $programs/$name.py $doc" >/dev/null
  ours="$(mean_ms "$work/h.json" 0)"
  peer="$(mean_ms "$work/h.json" 1)"
  our_ir="$(instructions "$tool" "$programs/$name.pas" --document "$doc")"
  peer_ir="$(instructions "$python" "$programs/$name.py" "$doc")"
  echo "| $name ($2 lines) | $ours | $peer | $(ratio "$ours" "$peer") | $our_ir | $peer_ir | $(ratio "$our_ir" "$peer_ir") |"
done

# Compile times of generated units: routines with locals, arithmetic, a loop and calls.
"$python" - "$work" <<'PY'
import sys
for lines in (10_000, 100_000):
    out = ["unit Big;", "interface", "implementation", "var G: Integer;"]
    i = 0
    while len(out) < lines - 2:
        call = "F%d(y, t)" % (i - 1) if i else "y"
        out += ["function F%d(a: Integer; const s: string): Integer;" % i,
                "var x, y: Integer; t: string;",
                "begin",
                "  x := a * 2 + %d mod 7;" % i,
                "  t := s + 'abc';",
                "  if x > 10 then y := x div 3 else y := x - 1;",
                "  for x := 1 to y do G := G + x;",
                "  Result := %s + Length(t);" % call,
                "end;"]
        i += 1
    out.append("end.")
    open("%s/unit%d.pas" % (sys.argv[1], lines), "w").write("\n".join(out) + "\n")
PY
echo
echo "| generated unit | lines | compile ms (median of 5) | µs per line | taldrix-pas --check Ir |"
echo "|---|---|---|---|---|"
for lines in 10000 100000; do
  f="$work/unit$lines.pas"
  for run in 1 2 3 4 5; do
    "$tool" "$f" --check --time 2>&1 | awk '{print $2}'
  done | sort -n | sed -n 3p > "$work/median"
  ms="$(cat "$work/median")"
  per="$("$python" -c "import sys; print('%.2f' % (float(sys.argv[1]) * 1000 / float(sys.argv[2])))" "$ms" "$(wc -l < "$f")")"
  echo "| unit$lines.pas | $(wc -l < "$f") | $ms | $per | $(instructions "$tool" "$f" --check) |"
done
