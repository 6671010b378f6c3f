#!/usr/bin/env bash
# The database window's results beside the engines' own command-line clients, same data and
# query: 10^6 rows of five short columns (id, two integers, two 20-character texts) from a
# SQLite file beside the sqlite3 shell, the texts numbered in order and then random (nothing
# shared from row to row), and 200 000 such rows from a loopback MariaDB
# (scripts/servers/mariadb.sh) beside the mariadb client's batch mode.
#   ours: bench_database_rows (the window's worker and the grid's model in a shown table
#         view): the first rows on the grid and the last row arrived, counted from the start
#         of the statement (the window is up already), the CPU time of the grid's first
#         paint; the rows' memory: resident memory after the last row minus before the
#         statement.
#   peer: the first line written (spawn to first line, python), every row written to
#         /dev/null (hyperfine), peak memory (/usr/bin/time).
# Prints the means of 5 runs and the ratios ours / peer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/bench/bench_database_rows"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine python3 sqlite3 mariadb /usr/bin/time; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt, scripts/deps/server.txt)" >&2; exit 1; }
done
work="$(mktemp -d)"
cleanup() {
  bash "$root/scripts/servers/mariadb.sh" stop "$work/maria" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen
runs=5
rows_sql="WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %d)
SELECT i, i * 7, i %% 1000, printf('nazwisko %%011d', i), printf('miasto-%%013d', i) FROM c"

# ours_runs ARGS...: rows, then the means of first_ms, end_ms, rows_kb, paint_cpu_ms of $runs runs
ours_runs() {
  python3 - "$runs" "$@" <<'PY'
import subprocess, sys
runs = int(sys.argv[1]); cmd = sys.argv[2:]
vals = []
for _ in range(runs):
    out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout.split()
    d = dict(zip(out[0::2], out[1::2]))
    vals.append((int(d["rows"]), float(d["first_ms"]), float(d["end_ms"]), float(d["rows_kb"]),
                 float(d["paint_cpu_ms"])))
n = len(vals)
print(vals[0][0], *(sum(v[i] for v in vals) / n for i in range(1, 5)))
PY
}
# first_line ARGS...: mean ms from spawn to the first line the program writes
first_line() {
  python3 - "$runs" "$@" <<'PY'
import subprocess, sys, time
runs = int(sys.argv[1]); cmd = sys.argv[2:]
total = 0.0
for _ in range(runs):
    t = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    p.stdout.readline()
    total += time.perf_counter() - t
    p.kill(); p.wait()
print(total / runs * 1000)
PY
}
all_rows() {  # mean ms of the whole command writing to /dev/null
  hyperfine -N --warmup 1 --runs "$runs" --style none --export-json "$work/h.json" "$1" >/dev/null
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"]*1000)' "$work/h.json"
}
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

# ---- SQLite, 10^6 rows
query="SELECT * FROM t"
# sqlite_case NAME ROWS_SQL: ours and the shell on a new file of those rows; sets the
# figures s_NAME_* and p_NAME_*
sqlite_case() {
  local name="$1" db="$work/$1.db" rows first end kb cpu
  sqlite3 "$db" "CREATE TABLE t (id INTEGER PRIMARY KEY, a INTEGER, b INTEGER, s1 TEXT, s2 TEXT);
INSERT INTO t $2;"
  read -r rows first end kb cpu < <(ours_runs "$tool" sqlite "$db" "$query")
  [ "$rows" = 1000000 ] || { echo "bench_database_rows read $rows rows" >&2; exit 1; }
  printf -v "s_${name}" '%s %s %s %s' "$first" "$end" "$kb" "$cpu"
  printf -v "p_${name}" '%s %s %s' "$(first_line sqlite3 "$db" "$query")" "$(all_rows "sqlite3 $db '$query'")" \
    "$(peak_kb sqlite3 "$db" "$query")"
}
sqlite_case ordered "$(printf "$rows_sql" 1000000)"
# The same rows with texts that share nothing with the row before.
sqlite_case random "$(printf "$rows_sql" 1000000 |
  sed "s/printf('nazwisko %011d', i), printf('miasto-%013d', i)/hex(randomblob(10)), hex(randomblob(10))/")"

# ---- MariaDB, 200 000 rows
bash "$root/scripts/servers/mariadb.sh" start "$work/maria" >/dev/null
endpoint="$work/maria/endpoint"
port=$(sed -n 's/^port=//p' "$endpoint")
pass=$(cat "$work/maria/password")
# The password has blanks and signs in it: the client reads it from a file of its own.
printf '[client]\nhost=127.0.0.1\nport=%s\nuser=taldrix\npassword="%s"\ndatabase=taldrix\n' "$port" "$pass" >"$work/my.cnf"
chmod 600 "$work/my.cnf"
my=(mariadb "--defaults-file=$work/my.cnf")
"${my[@]}" -e "CREATE TABLE t (id INT PRIMARY KEY, a INT, b INT, s1 VARCHAR(20), s2 VARCHAR(20));
SET SESSION max_recursive_iterations = 1000000;
INSERT INTO t $(printf "$rows_sql" 200000 | sed "s/printf('nazwisko %011d', i)/CONCAT('nazwisko ', LPAD(i, 11, '0'))/; s/printf('miasto-%013d', i)/CONCAT('miasto-', LPAD(i, 13, '0'))/");"
read -r m_rows m_first m_end m_kb m_cpu < <(ours_runs "$tool" mysql 127.0.0.1 "$port" taldrix "$pass" taldrix "$query")
[ "$m_rows" = 200000 ] || { echo "bench_database_rows read $m_rows rows from MariaDB" >&2; exit 1; }
mp_first=$(first_line "${my[@]}" --batch -e "$query")
mp_all=$(all_rows "${my[*]} --batch -e '$query'")
mp_kb=$(peak_kb "${my[@]}" --batch -e "$query")

python3 - $s_ordered $p_ordered $s_random $p_random "$m_first" "$m_end" "$m_kb" "$m_cpu" "$mp_first" "$mp_all" "$mp_kb" <<'PY'
import sys
v = [float(x) for x in sys.argv[1:]]
print("| case | ours | peer | ratio |")
print("|---|---|---|---|")
for name, (f, e, kb, cpu, pf, pe, pkb) in (("SQLite 10^6 rows", v[0:7]), ("SQLite 10^6 rows, random texts", v[7:14]),
                                          ("MariaDB 200 000 rows", v[14:21])):
    print("| %s: first rows, ms (peer: first line) | %.1f | %.1f | %.2f |" % (name, f, pf, f / pf))
    print("| %s: the grid's first paint, CPU ms | %.1f | | |" % (name, cpu))
    print("| %s: every row, ms (peer: to /dev/null) | %.0f | %.0f | %.2f |" % (name, e, pe, e / pe))
    print("| %s: memory of the rows, MB (peer: peak of the process) | %.1f | %.1f | |" % (name, kb / 1024, pkb / 1024))
PY
