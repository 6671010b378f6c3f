#!/usr/bin/env bash
# The update service's stand-in (update_server.py): HTTPS on 127.0.0.1 with a test CA made
# at start, serving what the tests put into its document folder.
#   scripts/servers/update.sh start|stop <state-folder>
# Packages: python3-cryptography (scripts/deps/remote.txt). Runs as any user.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"

action="${1:-}"
state="${2:-}"
[ -n "$state" ] || servers_die "usage: $0 start|stop <state-folder>"
mkdir -p "$state"
state="$(cd "$state" && pwd)"

case "$action" in
  start)
    servers_stop "$state"
    find "$state" -mindepth 1 -delete
    "$SERVERS_PYTHON" -c 'import cryptography' 2>/dev/null ||
      servers_unavailable "$state" "python3-cryptography is missing"
    umask 077
    servers_certificates "$state"
    servers_start "$state" "$state/server.log" "$SERVERS_PYTHON" "$here/update_server.py" "$state"
    if ! servers_wait "$state" 20 test -f "$state/endpoint"; then
      cat "$state/server.log" >&2 || true
      servers_stop "$state"
      servers_die "the server did not start"
    fi
    echo "update: $(tr '\n' ' ' <"$state/endpoint")"
    ;;
  stop)
    servers_stop "$state"
    ;;
  *)
    servers_die "usage: $0 start|stop <state-folder>"
    ;;
esac
