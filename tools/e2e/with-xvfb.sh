#!/usr/bin/env bash
# Runs a command on a virtual X server of its own:
#   tools/e2e/with-xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARG...]
# The server picks a free display itself (-displayfd), so tests started side by side never
# share or race for one, as two `xvfb-run -a` may (both take the same free number, and one
# command then talks to the other's server or to none). A server that names its display
# but does not answer on it (seen once under a full test run: the program could not connect)
# is replaced by a new one before the command starts. Exit code 77 without Xvfb.
set -uo pipefail
screen="${1:?usage: with-xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARG...]}"
shift
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed (scripts/install-deps.sh)"
  exit 77
fi

dir="$(mktemp -d)"
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=""
  fi
}
cleanup() {
  stop_server
  rm -rf "$dir"
}
trap cleanup EXIT

# Whether a client can talk to display $1 (without xdotool, trusted as named).
answers() {
  command -v xdotool >/dev/null 2>&1 || return 0
  DISPLAY=":$1" xdotool getdisplaygeometry >/dev/null 2>&1
}

number=""
for attempt in 1 2 3; do
  rm -f "$dir/display"
  mkfifo "$dir/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >"$dir/server.log" 2>&1 &
  server=$!
  if read -r -t 30 number <"$dir/display" && [ -n "$number" ]; then
    ok=""
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      if answers "$number"; then ok=1; break; fi
      kill -0 "$server" 2>/dev/null || break
      sleep 0.5
    done
    [ -n "$ok" ] && break
    echo "the virtual X server on :$number does not answer (attempt $attempt):"
  else
    echo "the virtual X server did not start (attempt $attempt):"
  fi
  cat "$dir/server.log"
  number=""
  stop_server
done
if [ -z "$number" ]; then
  echo "FAIL: no virtual X server that answers"
  exit 1
fi
DISPLAY=":$number" "$@"
status=$?
# A failure the server may have caused: say whether it still runs and what it logged.
if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
  if kill -0 "$server" 2>/dev/null && answers "$number"; then
    echo "(the virtual X server on :$number still answers)"
  else
    echo "(the virtual X server on :$number no longer answers; its log:)"
    cat "$dir/server.log"
  fi
fi
exit "$status"
