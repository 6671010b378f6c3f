#!/usr/bin/env bash
# The Firebird test databases, two ways in:
# - embedded: the engine opened in-process, no server, no login check. "start" makes a
#   fresh, empty UTF-8 database file with its own lock folder; the tests copy it and open
#   the copy by path (no host) with the same FIREBIRD_LOCK in their environment.
# - a server on 127.0.0.1, for what only a login over the network shows. It runs from a
#   private root folder: its own firebird.conf (loopback address, the chosen port), its
#   own security database whose SYSDBA password is made for this start and kept only in
#   the state folder's "password" (0600), and its own lock folder. The tests open their
#   copies through it as 127.0.0.1/<port>:<path>. The engine finds its settings by the
#   FIREBIRD variable naming that root; it runs as the user who runs the tests, root too.
#   scripts/servers/firebird.sh start|stop <state-folder> [port]
# Without a port (or with 0) a free one is chosen.
# Packages: scripts/deps/server.txt.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/database_server.sh"

action="${1:-}"
[ -n "${2:-}" ] || dbserver_die "usage: $0 start|stop <state-folder> [port]"
state="$(dbserver_state "$2")"
port="${3:-0}"
[[ "$port" =~ ^[0-9]+$ ]] || dbserver_die "not a port: $port"

server_binary=/usr/sbin/firebird

# The engine's installed root (messages, character sets, plugins), found beside the
# client library rather than named for one architecture.
engine_root() {
  local d
  for d in /usr/lib/*/firebird/3.0; do
    [ -f "$d/firebird.msg" ] && { echo "$d"; return 0; }
  done
  return 1
}

# write_config <root> <port>: the server's settings. Only the private security database
# is consulted for logins; nothing is read from the machine's own configuration.
write_config() {
  local root="$1" port="$2"
  cat >"$root/firebird.conf" <<CONF
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $port
SecurityDatabase = $root/security3.fdb
ServerMode = Super
AuthServer = Srp
UserManager = Srp
UdfAccess = None
CONF
  printf 'security.db = %s/security3.fdb\n' "$root" >"$root/databases.conf"
}

# server_pid <root>: the recorded server process when it still is the one started from
# this root (a stale number reused by another program is left alone).
server_pid() {
  local root="$1" pid
  [ -f "$root/server.pid" ] || return 1
  pid="$(cat "$root/server.pid")"
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$server_binary" ] || return 1
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "FIREBIRD=$root" || return 1
  echo "$pid"
}

stop_server() {
  local data root pid
  data="$(dbserver_data "$state")" || return 0
  root="$data/server"
  pid="$(server_pid "$root")" || return 0
  dbserver_end "$pid"
}

# launch <root> <port>: the server in the background, in a session of its own, waited for
# until it accepts connections.
launch() {
  local root="$1" port="$2" pid
  write_config "$root" "$port"
  FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" setsid "$server_binary" </dev/null >"$root/server.log" 2>&1 &
  pid=$!
  echo "$pid" >"$root/server.pid"
  dbserver_wait 60 "$pid" dbserver_port_open "$port" && return 0
  kill -KILL "$pid" 2>/dev/null || true
  return 1
}

case "$action" in
  start)
    command -v isql-fb >/dev/null || dbserver_die "isql-fb is missing (scripts/deps/server.txt)"
    command -v gfix >/dev/null || dbserver_die "gfix is missing (scripts/deps/server.txt)"
    [ -x "$server_binary" ] || dbserver_die "$server_binary is missing (scripts/deps/server.txt)"
    installed="$(engine_root)" || dbserver_die "the Firebird 3 engine files are missing (scripts/deps/server.txt)"
    stop_server
    old="$(dbserver_data "$state" || true)"
    [ -n "$old" ] && rm -rf "$old"
    rm -f "$state/endpoint" "$state/password" "$state/data" "$state/server.log"
    data="$(dbserver_new_data "$state" firebird)"
    chmod 0700 "$data"
    mkdir -m 0700 "$data/lock"
    # isql reads its statements from standard input: a path with a quote would end the literal.
    case "$data" in *"'"*) dbserver_die "unusable folder name: $data" ;; esac

    # The server's root: its own settings and security database, the engine's files linked.
    root="$data/server"
    mkdir -m 0700 "$root" "$root/lock"
    for f in firebird.msg intl plugins UDF lib plugins.conf fbtrace.conf; do
      [ -e "$installed/$f" ] && ln -s "$installed/$f" "$root/$f"
    done
    write_config "$root" 0
    secret="$(dbserver_secret)"
    # One run of the engine makes both files (each start of it costs seconds): the security
    # database with the SYSDBA login, and the empty database the tests copy. Under this
    # root the login lands in the private security database; the password travels on
    # standard input, never on a command line.
    FIREBIRD="$root" FIREBIRD_LOCK="$data/lock" timeout 60 isql-fb -q >"$data/create.log" 2>&1 <<SQL ||
SET BAIL ON;
SET SQL DIALECT 3;
CREATE DATABASE '$root/security3.fdb' USER 'SYSDBA';
COMMIT;
CREATE USER SYSDBA PASSWORD '$secret' USING PLUGIN Srp;
COMMIT;
CREATE DATABASE '$data/taldrix.fdb' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;
COMMIT;
SQL
      dbserver_die "the databases could not be made: $(tail -5 "$data/create.log")"
    [ -f "$data/taldrix.fdb" ] && [ -f "$root/security3.fdb" ] ||
      dbserver_die "the databases could not be made: $(tail -5 "$data/create.log")"
    chmod 0600 "$root/security3.fdb"
    # A test database needs no write waited for on disk: with forced writes every page of
    # a 10 MB value is synced on its own and a dump's round trip takes over a minute.
    FIREBIRD="$root" FIREBIRD_LOCK="$data/lock" timeout 60 gfix -write async -user SYSDBA "$data/taldrix.fdb" \
      >>"$data/create.log" 2>&1 || dbserver_die "forced writes could not be turned off: $(tail -5 "$data/create.log")"

    started=""
    for _ in 1 2 3; do
      p="$port"
      [ "$p" -eq 0 ] && p="$(dbserver_free_port)"
      if launch "$root" "$p"; then
        started="$p"
        break
      fi
      [ "$port" -eq 0 ] || break
    done
    [ -n "$started" ] || { cp "$root/server.log" "$state/server.log" 2>/dev/null; dbserver_die "the server did not start (log: $state/server.log)"; }
    dbserver_password_file "$state" "$secret"
    dbserver_endpoint "$state" "database=$data/taldrix.fdb" login=SYSDBA "lock=$data/lock" \
      host=127.0.0.1 "port=$started" "folder=$data"
    echo "firebird: embedded $data/taldrix.fdb, server 127.0.0.1:$started"
    ;;
  stop)
    dbserver_forget "$state" server.log
    ;;
  *)
    dbserver_die "usage: $0 start|stop <state-folder> [port]"
    ;;
esac
