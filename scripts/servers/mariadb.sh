#!/usr/bin/env bash
# The MariaDB test server: a fresh server on 127.0.0.1, TLS with a certificate authority
# made for this run, a test account with a password made for this run that owns the
# database "taldrix" and may create and drop the databases "taldrix_*" (each test works in
# one of its own, so tests run side by side).
#   scripts/servers/mariadb.sh start|stop|restart <state-folder> [port]
# "restart" stops the server and starts it again on the same port and files, as a server
# restarted under connected clients. Without a port (or with 0) a free one is chosen.
# Packages: scripts/deps/server.txt.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/database_server.sh"

action="${1:-}"
[ -n "${2:-}" ] || dbserver_die "usage: $0 start|stop|restart <state-folder> [port]"
state="$(dbserver_state "$2")"
port="${3:-0}"
[[ "$port" =~ ^[0-9]+$ ]] || dbserver_die "not a port: $port"

run_as=()
[ "$(id -u)" -eq 0 ] && run_as=(--user=root)

# A small log and pool, and no flush per commit: a throw-away server that starts quickly.
# Its temporary tables stay in its own folder: named after the process number, they
# collide in a shared one with another server's.
server_files=(--innodb-buffer-pool-size=32M --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=0)

ping_server() {
  mariadb-admin --no-defaults --socket="$1/sock" -uroot --connect-timeout=2 ping
}

# launch <data> <port>: the server in the background, in a session of its own.
launch() {
  local data="$1" port="$2"
  setsid mariadbd --no-defaults "${run_as[@]}" --datadir="$data/db" --socket="$data/sock" \
    --pid-file="$data/pid" --log-error="$data/error.log" \
    --port="$port" --bind-address=127.0.0.1 --skip-name-resolve \
    --ssl-ca="$data/ca.pem" --ssl-cert="$data/server-cert.pem" --ssl-key="$data/server-key.pem" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --max-allowed-packet=4M \
    --tmpdir="$data/tmp" "${server_files[@]}" --performance-schema=OFF </dev/null >/dev/null 2>&1 &
  echo $! >"$data/server.pid"
  # A small packet limit keeps the over-the-limit blob case small; 4 MiB still carries
  # the 2.5 MiB blobs the tests round-trip.
  if dbserver_wait 60 "$!" ping_server "$data"; then
    return 0
  fi
  dbserver_kill "$(cat "$data/server.pid")" "$data"
  return 1
}

stop_server() {
  local data
  data="$(dbserver_data "$state")" || return 0
  if [ -f "$data/server.pid" ]; then
    timeout 30 mariadb-admin --no-defaults --socket="$data/sock" -uroot shutdown >/dev/null 2>&1 || true
    dbserver_kill "$(cat "$data/server.pid")" "$data"
  fi
}

case "$action" in
  start)
    command -v mariadbd >/dev/null || dbserver_die "mariadbd is missing (scripts/deps/server.txt)"
    stop_server
    old="$(dbserver_data "$state" || true)"
    [ -n "$old" ] && rm -rf "$old"
    rm -f "$state/endpoint" "$state/password" "$state/data" "$state/install.log" "$state/error.log"
    data="$(dbserver_new_data "$state" mariadb)"
    chmod 0700 "$data"
    mkdir -m 0700 "$data/tmp"
    dbserver_certificates "$data" || dbserver_die "the test certificates could not be made"
    mariadb-install-db --no-defaults "${run_as[@]}" --datadir="$data/db" \
      --auth-root-authentication-method=normal --skip-test-db --tmpdir="$data/tmp" "${server_files[@]}" >"$data/install.log" 2>&1 ||
      { cp "$data/install.log" "$state/install.log"; dbserver_die "mariadb-install-db failed (log: $state/install.log)"; }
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
    [ -n "$started" ] || { cp "$data/error.log" "$state/error.log" 2>/dev/null; dbserver_die "the server did not start (log: $state/error.log)"; }
    secret="$(dbserver_secret)"
    mariadb --no-defaults --socket="$data/sock" -uroot <<SQL || dbserver_die "the test account could not be made"
CREATE DATABASE taldrix CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE USER 'taldrix'@'127.0.0.1' IDENTIFIED BY '$secret';
GRANT ALL PRIVILEGES ON \`taldrix\`.* TO 'taldrix'@'127.0.0.1';
GRANT ALL PRIVILEGES ON \`taldrix\\_%\`.* TO 'taldrix'@'127.0.0.1';
SQL
    dbserver_password_file "$state" "$secret"
    dbserver_endpoint "$state" host=127.0.0.1 "port=$started" login=taldrix database=taldrix \
      "ca=$data/ca.pem" "other_ca=$data/other-ca.pem" "folder=$data"
    echo "mariadb: 127.0.0.1:$started, data in $data"
    ;;
  restart)
    dbserver_restart "$state" error.log
    ;;
  stop)
    dbserver_forget "$state" install.log error.log
    ;;
  *)
    dbserver_die "usage: $0 start|stop|restart <state-folder> [port]"
    ;;
esac
