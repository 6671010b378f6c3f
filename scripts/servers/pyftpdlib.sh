#!/usr/bin/env bash
# The pyftpdlib test server (pyftpdlib_server.py): MLSD, TLS on request or required, and a
# hostile port serving the listings of remote/ftp/tests/data/hostile.
#   scripts/servers/pyftpdlib.sh start|stop <state-folder>
# Packages: scripts/deps/remote.txt. Runs as any user; listens on 127.0.0.1 only.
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
    "$SERVERS_PYTHON" -c 'import pyftpdlib, OpenSSL, cryptography' 2>/dev/null ||
      servers_unavailable "$state" "python3-pyftpdlib, python3-openssl or python3-cryptography is missing"
    umask 077
    servers_secret >"$state/password"
    servers_certificates "$state"
    servers_start "$state" "$state/server.log" \
      "$SERVERS_PYTHON" "$here/pyftpdlib_server.py" "$state" "$here/../../remote/ftp/tests/data/hostile"
    if ! servers_wait "$state" 20 test -f "$state/endpoint"; then
      cat "$state/server.log" >&2 || true
      servers_stop "$state"
      servers_die "the server did not start"
    fi
    echo "pyftpdlib: $(tr '\n' ' ' <"$state/endpoint" | sed 's/password=[^ ]*/password=****/')"
    ;;
  stop)
    servers_stop "$state"
    ;;
  *)
    servers_die "usage: $0 start|stop <state-folder>"
    ;;
esac
