# Shared by the test-server scripts beside this file (sourced, not run). Each server
# script keeps everything in one state folder given by its caller (CTest passes a folder
# in the build tree): the process ID in "pid", the server's log, and "endpoint", a
# "key=value" file the tests read (address, ports, login, CA file). Servers listen on
# 127.0.0.1 only and run in a process group of their own, so stopping one ends every
# process it forked.

# Debian's interpreter, which has the packages of scripts/deps (a python3 earlier in PATH
# may be another installation without them).
SERVERS_PYTHON=/usr/bin/python3

servers_die() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# servers_unavailable <state-folder> <reason>: the server cannot run on this machine. In CI
# that is a failure (CI installs every server); elsewhere the reason goes to "unavailable"
# in the state folder, where the tests read it and skip, and the fixture succeeds.
servers_unavailable() {
  local state="$1"
  shift
  if [ "${CI:-}" = true ]; then
    servers_die "$*"
  fi
  echo "$*" >"$state/unavailable"
  echo "$(basename "$0"): not started, its tests are skipped: $*"
  exit 0
}

# servers_stop <state-folder>: ends the process group recorded in the folder (TERM, then
# KILL after 5 s) and forgets it. Quiet when nothing runs. Only a process whose command
# line names this state folder is signalled, so a stale "pid" file whose number has been
# reused by another program harms nothing.
servers_stop() {
  local state="$1" pid
  [ -f "$state/pid" ] || return 0
  pid="$(cat "$state/pid")"
  rm -f "$state/pid"
  [[ "$pid" =~ ^[0-9]+$ ]] || return 0
  if [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF "$state"; then
    kill -TERM -- "-$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null || true
  fi
}

# servers_start <state-folder> <log> <command...>: starts the command as the leader of a
# new process group, in the background, and records its ID.
servers_start() {
  local state="$1" log="$2"
  shift 2
  setsid "$@" >"$log" 2>&1 </dev/null &
  echo $! >"$state/pid"
}

# servers_wait <state-folder> <seconds> <check command...>: waits until the check succeeds,
# failing early when the server process has ended, and at the deadline.
servers_wait() {
  local state="$1" seconds="$2" pid
  shift 2
  pid="$(cat "$state/pid")"
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# servers_port_open <port>: true when something accepts connections on 127.0.0.1:<port>.
servers_port_open() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# servers_free_port: a TCP port on 127.0.0.1 that nothing listens on right now.
servers_free_port() {
  "$SERVERS_PYTHON" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# servers_secret: a password for a test account, new for every start; lower-case letters
# and digits with the separators a URL would misread, so a password that leaks into a
# URL breaks the login and one that leaks into a text is found by a plain search.
servers_secret() {
  printf 'pw:@/#%s' "$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
}

# servers_certificates <state-folder>: a test CA (ca.pem) and a server certificate for
# 127.0.0.1 signed by it (server.pem: certificate, key.pem: its key).
servers_certificates() {
  "$SERVERS_PYTHON" "$(dirname "${BASH_SOURCE[0]}")/test_certificates.py" "$1"
}
