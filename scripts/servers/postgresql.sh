#!/usr/bin/env bash
# The PostgreSQL test server: a fresh cluster on 127.0.0.1 whose network logins need a
# password (SCRAM), a test account with a password made for this run that owns the
# database "taldrix" and may create databases (each test works in one of its own, so tests
# run side by side). The socket lives in the server's private folder, for the script's
# own setup statements.
#   scripts/servers/postgresql.sh start|stop|restart <state-folder> [port]
# "restart" stops the server and starts it again on the same port and files, as a server
# restarted under connected clients. Without a port (or with 0) a free one is chosen.
# The server refuses to run as root: under root it runs as the account "postgres" the
# package creates. Packages: scripts/deps/server.txt.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/database_server.sh"

action="${1:-}"
[ -n "${2:-}" ] || dbserver_die "usage: $0 start|stop|restart <state-folder> [port]"
state="$(dbserver_state "$2")"
# The server account may not enter the caller's folder.
cd /
port="${3:-0}"
[[ "$port" =~ ^[0-9]+$ ]] || dbserver_die "not a port: $port"

bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  getent passwd postgres >/dev/null || dbserver_die "the account postgres is missing (scripts/deps/server.txt)"
  as_server=(runuser -u postgres --)
fi

# launch <data> <port>: pg_ctl waits for the server itself, with a deadline.
launch() {
  local data="$1" port="$2"
  # No fsync: the cluster is thrown away after the run.
  "${as_server[@]}" "$bin/pg_ctl" -D "$data/db" -l "$data/server.log" -w -t 60 \
    -o "-p $port -k $data -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off -c max_connections=60 -c shared_buffers=16MB" \
    start >/dev/null
}

stop_server() {
  local data
  data="$(dbserver_data "$state")" || return 0
  [ -f "$data/db/postmaster.pid" ] || return 0
  "${as_server[@]}" "$bin/pg_ctl" -D "$data/db" -m fast -w -t 30 stop >/dev/null 2>&1 ||
    dbserver_kill "$(head -1 "$data/db/postmaster.pid")" "$data"
}

case "$action" in
  start)
    [ -n "$bin" ] && [ -x "$bin/initdb" ] || dbserver_die "the PostgreSQL server is missing (scripts/deps/server.txt)"
    stop_server
    old="$(dbserver_data "$state" || true)"
    [ -n "$old" ] && rm -rf "$old"
    rm -f "$state/endpoint" "$state/password" "$state/data"
    data="$(dbserver_new_data "$state" postgresql)"
    chmod 0700 "$data"
    [ ${#as_server[@]} -eq 0 ] || chown postgres: "$data"
    # Socket logins are trusted: the socket sits in the server account's private (0700)
    # folder, which no one else can enter. Every network login needs its password.
    "${as_server[@]}" "$bin/initdb" -D "$data/db" -U postgres -E UTF8 --locale=C.UTF-8 \
      --auth-local=trust --auth-host=scram-sha-256 --no-sync >"$data/initdb.log" 2>&1 ||
      dbserver_die "initdb failed: $(tail -5 "$data/initdb.log")"
    started=""
    for _ in 1 2 3; do
      p="$port"
      [ "$p" -eq 0 ] && p="$(dbserver_free_port)"
      if launch "$data" "$p"; then
        started="$p"
        break
      fi
      [ "$port" -eq 0 ] || break
    done
    [ -n "$started" ] || dbserver_die "the server did not start: $(tail -5 "$data/server.log" 2>/dev/null)"
    secret="$(dbserver_secret)"
    "${as_server[@]}" "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$data" -p "$started" -U postgres \
      -d postgres >/dev/null <<SQL || dbserver_die "the test account could not be made"
CREATE ROLE taldrix LOGIN CREATEDB PASSWORD '$secret';
CREATE DATABASE taldrix OWNER taldrix ENCODING 'UTF8' TEMPLATE template0;
SQL
    dbserver_password_file "$state" "$secret"
    dbserver_endpoint "$state" host=127.0.0.1 "port=$started" login=taldrix database=taldrix "folder=$data"
    echo "postgresql: 127.0.0.1:$started, data in $data"
    ;;
  restart)
    dbserver_restart "$state" server.log
    ;;
  stop)
    dbserver_forget "$state"
    ;;
  *)
    dbserver_die "usage: $0 start|stop|restart <state-folder> [port]"
    ;;
esac
