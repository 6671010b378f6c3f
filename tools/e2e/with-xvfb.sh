#!/usr/bin/env bash
# Runs a command on a virtual X server of its own:
#   tools/e2e/with-xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARG...]
# The server picks a free display itself (-displayfd), so tests started side by side never
# share or race for one, as two `xvfb-run -a` may (both take the same free number, and one
# command then talks to the other's server or to none). Exit code 77 without Xvfb.
set -uo pipefail
screen="${1:?usage: with-xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARG...]}"
shift
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed (scripts/install-deps.sh)"
  exit 77
fi

dir="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
if ! read -r -t 30 number <"$dir/display" || [ -z "$number" ]; then
  echo "FAIL: the virtual X server did not start"
  cat "$dir/server.log"
  exit 1
fi
DISPLAY=":$number" "$@"
