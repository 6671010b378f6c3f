#!/usr/bin/env bash
# The Firebird test database: the engine opened in-process (embedded), so there is no
# server, no port and no login check. "start" makes a fresh UTF-8 database file in a
# private folder with its own lock folder; the tests open it by path (no host) with the
# same FIREBIRD_LOCK in their environment, read from the endpoint file.
#   scripts/servers/firebird.sh start|stop <state-folder> [port]
# A port is accepted for the same calling form as the other servers and not used.
# Packages: scripts/deps/server.txt.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/database_server.sh"

action="${1:-}"
[ -n "${2:-}" ] || dbserver_die "usage: $0 start|stop <state-folder> [port]"
state="$(dbserver_state "$2")"

case "$action" in
  start)
    command -v isql-fb >/dev/null || dbserver_die "isql-fb is missing (scripts/deps/server.txt)"
    old="$(dbserver_data "$state" || true)"
    [ -n "$old" ] && rm -rf "$old"
    rm -f "$state/endpoint" "$state/password" "$state/data"
    data="$(dbserver_new_data "$state" firebird)"
    chmod 0700 "$data"
    mkdir -m 0700 "$data/lock"
    # isql reads its statements from standard input: a path with a quote would end the literal.
    case "$data" in *"'"*) dbserver_die "unusable folder name: $data" ;; esac
    FIREBIRD_LOCK="$data/lock" timeout 60 isql-fb -q >"$data/create.log" 2>&1 <<SQL ||
SET SQL DIALECT 3;
CREATE DATABASE '$data/taldrix.fdb' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;
COMMIT;
SQL
      dbserver_die "the database could not be made: $(tail -5 "$data/create.log")"
    [ -f "$data/taldrix.fdb" ] || dbserver_die "the database could not be made: $(tail -5 "$data/create.log")"
    dbserver_endpoint "$state" "database=$data/taldrix.fdb" login=SYSDBA "lock=$data/lock" "folder=$data"
    echo "firebird: embedded, $data/taldrix.fdb"
    ;;
  stop)
    old="$(dbserver_data "$state" || true)"
    [ -n "$old" ] && rm -rf "$old"
    rm -f "$state/endpoint" "$state/password" "$state/data"
    ;;
  *)
    dbserver_die "usage: $0 start|stop <state-folder> [port]"
    ;;
esac
