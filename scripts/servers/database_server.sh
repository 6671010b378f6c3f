# Shared by mariadb.sh, postgresql.sh and firebird.sh (sourced, not run). A database test
# server keeps two folders: the state folder its caller names (CTest gives one in the
# build tree) with "endpoint" (key=value lines the tests read), "password" (0600) and
# "data" (the path of the second folder); and that second folder, made fresh under the
# temporary directory for each start, holding the server's files, socket and log. The
# socket path has to stay short, which a build tree's path does not promise.
# Servers listen on 127.0.0.1 only, run as the user who runs the tests (the server's own
# account where the engine refuses root) and are waited for with a deadline.

dbserver_die() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# dbserver_state <folder>: the absolute state folder, created when missing.
dbserver_state() {
  mkdir -p "$1"
  (cd "$1" && pwd)
}

# dbserver_port_open <port>: whether something accepts connections on 127.0.0.1:<port>.
dbserver_port_open() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# dbserver_free_port: a port on 127.0.0.1 nothing listens on now. The server may still lose
# it to another program before it binds; the scripts then start again on another one.
dbserver_free_port() {
  local port
  for _ in $(seq 200); do
    port=$((20000 + RANDOM % 40000))
    dbserver_port_open "$port" || { echo "$port"; return 0; }
  done
  return 1
}

# dbserver_secret: a password for the test account, new for every start. Letters, digits
# and the separators a connection string would misread (";", "@", "/", "#", a blank), so
# a password that leaks into such a string breaks the login. No quote or backslash: it is
# written into the setup statements as a literal.
dbserver_secret() {
  printf 'p;@/# %s' "$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
}

# dbserver_wait <seconds> <pid> <check command...>: waits until the check succeeds; fails
# as soon as the server process has ended, and at the deadline.
dbserver_wait() {
  local seconds="$1" pid="$2"
  shift 2
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# dbserver_data <state>: the data folder recorded by the last start, when it still exists.
dbserver_data() {
  local data
  [ -f "$1/data" ] || return 1
  data="$(cat "$1/data")"
  case "$data" in "${TMPDIR:-/tmp}"/taldrix-*) ;; *) return 1 ;; esac
  [ -d "$data" ] && echo "$data"
}

# dbserver_new_data <state> <engine>: a fresh private data folder, recorded in the state.
dbserver_new_data() {
  local data
  data="$(mktemp -d "${TMPDIR:-/tmp}/taldrix-$2.XXXXXX")"
  echo "$data" >"$1/data"
  echo "$data"
}

# dbserver_kill <pid> <folder>: ends the process when its command line names the folder
# (a stale number reused by another program is left alone).
dbserver_kill() {
  local pid="$1" folder="$2"
  [[ "$pid" =~ ^[0-9]+$ ]] || return 0
  [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF "$folder" || return 0
  dbserver_end "$pid"
}

# dbserver_end <pid>: TERM, then KILL when the process is still there after 10 s.
dbserver_end() {
  local pid="$1"
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

# dbserver_endpoint <state> key=value...: writes the endpoint file the tests read; the
# password goes to its own file, readable by this user alone.
dbserver_endpoint() {
  local state="$1"
  shift
  printf '%s\n' "$@" >"$state/endpoint.new"
  mv "$state/endpoint.new" "$state/endpoint"
}

dbserver_password_file() {
  local state="$1" secret="$2"
  (umask 077 && printf '%s' "$secret" >"$state/password")
}

# dbserver_certificates <folder>: a test certificate authority (ca.pem), a server
# certificate for 127.0.0.1 signed by it (server-cert.pem, server-key.pem), and a second,
# unrelated authority (other-ca.pem) that must not be accepted in its place.
dbserver_certificates() {
  local d="$1"
  (
    cd "$d"
    umask 077
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "/CN=Taldrix test CA" \
      -keyout ca-key.pem -out ca.pem 2>/dev/null
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "/CN=Taldrix other CA" \
      -keyout other-ca-key.pem -out other-ca.pem 2>/dev/null
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=127.0.0.1" \
      -keyout server-key.pem -out server.csr 2>/dev/null
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n' >server.ext
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 2 \
      -extfile server.ext -out server-cert.pem 2>/dev/null
    chmod 0644 ca.pem other-ca.pem server-cert.pem
  ) || return 1
}

# dbserver_restart <state> <log name>: stops the engine's server and starts it again on the
# same port and files (the calling script defines stop_server and launch).
dbserver_restart() {
  local state="$1" log="$2" data port
  data="$(dbserver_data "$state")" || dbserver_die "no server was started in $state"
  port="$(sed -n 's/^port=//p' "$state/endpoint")"
  stop_server
  launch "$data" "$port" || dbserver_die "the server did not start again: $(tail -5 "$data/$log" 2>/dev/null)"
}

# dbserver_forget <state> [file...]: stops the server, removes its data folder and what the
# start recorded in the state folder, and the named extra files there.
dbserver_forget() {
  local state="$1" old f
  shift
  stop_server
  old="$(dbserver_data "$state" || true)"
  [ -n "$old" ] && rm -rf "$old"
  rm -f "$state/endpoint" "$state/password" "$state/data"
  for f in "$@"; do rm -f "$state/$f"; done
}
