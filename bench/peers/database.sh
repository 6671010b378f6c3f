#!/usr/bin/env bash
# The database window's results grid reading 10^6 rows of 5 columns from a SQLite file
# (bench_database_rows: the grid's model, rows in blocks) beside the sqlite3 shell writing
# the same query to /dev/null. Two rows: the first rows on screen (ours: the first block;
# the shell: the first 1 000 rows) and every row read (ours: to "Wyników: N"). Prints
# hyperfine's means and the peak memory of each side, with the ratios ours / peer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
tool="$build/bench/bench_database_rows"
[ -x "$tool" ] || { echo "missing $tool (build with scripts/bench.sh)" >&2; exit 1; }
for cmd in hyperfine python3 sqlite3 /usr/bin/time; do
  command -v "$cmd" >/dev/null || { echo "missing $cmd (bench/deps.txt)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
db="$work/rows.db"
sqlite3 "$db" <<'SQL'
CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(50), city VARCHAR(50), amount REAL, note TEXT);
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000000)
INSERT INTO t SELECT i, 'Nazwisko ' || i, 'Łódź ' || (i % 97), i * 1.25, 'zażółć gęślą jaźń ' || i FROM c;
SQL
query="SELECT * FROM t"
export QT_QPA_PLATFORM=offscreen

"$tool" "$db" "$query" all | grep -q "^rows 1000000 " || { echo "bench_database_rows did not read every row" >&2; exit 1; }

hyperfine -N --warmup 1 --runs 5 --style none --export-json "$work/h.json" \
  "$tool $db '$query' first" "sqlite3 $db '$query LIMIT 1000'" \
  "$tool $db '$query' all" "sqlite3 $db '$query'" >/dev/null
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
ours_first_kb=$(peak "$tool" "$db" "$query" first)
peer_first_kb=$(peak sqlite3 "$db" "$query LIMIT 1000")
ours_all_kb=$(peak "$tool" "$db" "$query" all)
peer_all_kb=$(peak sqlite3 "$db" "$query")
python3 - "$work/h.json" "$ours_first_kb" "$peer_first_kb" "$ours_all_kb" "$peer_all_kb" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
kb = [int(x) for x in sys.argv[2:6]]
print("| 10^6 rows x 5 columns (SQLite) | ours ms | sqlite3 ms | ratio | ours peak MB | sqlite3 peak MB | ratio |")
print("|---|---|---|---|---|---|---|")
for i, label in ((0, "first rows"), (1, "every row (the count)")):
    o, p = r[2 * i], r[2 * i + 1]
    print("| %s | %.0f | %.0f | %.2f | %.1f | %.1f | %.2f |" % (
        label, o["mean"] * 1000, p["mean"] * 1000, o["mean"] / p["mean"],
        kb[2 * i] / 1024, kb[2 * i + 1] / 1024, kb[2 * i] / kb[2 * i + 1]))
PY
