#!/usr/bin/env bash
# A desktop keyring for the password-store tests: a private session message bus and an
# unlocked gnome-keyring-daemon (only its secrets component) in a temporary home, plus a
# second bus on which no keyring runs.
#   scripts/servers/secret_service.sh start|stop <state-folder>
# Packages: scripts/deps/server.txt. The tests read "endpoint": bus (address of the bus with
# the keyring), bare_bus (the bus without one), password (the keyring's, to unlock it again
# after locking it) and home.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"

action="${1:-}"
state="${2:-}"
[ -n "$state" ] || servers_die "usage: $0 start|stop <state-folder>"
mkdir -p "$state"
state="$(cd "$state" && pwd)"

bus_config() {
  cat <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
}

# The bus answers and the keyring owns its name on it.
keyring_ready() {
  DBUS_SESSION_BUS_ADDRESS="unix:path=$state/bus" dbus-send --session --print-reply --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
    grep -q 'boolean true' &&
    DBUS_SESSION_BUS_ADDRESS="unix:path=$state/bare-bus" dbus-send --session --print-reply \
      --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.GetId >/dev/null 2>&1
}

case "$action" in
  start)
    servers_stop "$state"
    find "$state" -mindepth 1 -delete
    for tool in dbus-daemon dbus-run-session dbus-send gnome-keyring-daemon secret-tool; do
      command -v "$tool" >/dev/null || servers_unavailable "$state" "$tool is missing"
    done
    chmod 0700 "$state"
    mkdir -m 0700 "$state/home" "$state/run"
    bus_config "$state/bus" >"$state/bus.conf"
    bus_config "$state/bare-bus" >"$state/bare-bus.conf"
    # Lower-case letters and digits only: the keyring reads its password from a line.
    od -An -N12 -tx1 /dev/urandom | tr -d ' \n' >"$state/password"
    chmod 0600 "$state/password"
    # One process group: the bare bus in the background, then the bus that runs the keyring
    # for as long as the keyring lives. --unlock makes the "login" keyring, the default
    # collection, with the password read from standard input.
    servers_start "$state" "$state/server.log" env -i PATH="$PATH" HOME="$state/home" \
      XDG_RUNTIME_DIR="$state/run" XDG_DATA_HOME="$state/home/.local/share" \
      XDG_CONFIG_HOME="$state/home/.config" XDG_CACHE_HOME="$state/home/.cache" \
      bash -c 'dbus-daemon --nofork --config-file="$1/bare-bus.conf" &
               exec dbus-run-session --config-file="$1/bus.conf" -- \
                 sh -c "exec gnome-keyring-daemon --foreground --unlock --components=secrets <\"$1/password\""' \
      _ "$state"
    if ! servers_wait "$state" 20 keyring_ready; then
      cat "$state/server.log" >&2 || true
      servers_die "the keyring did not start"
    fi
    cat >"$state/endpoint.tmp" <<END
bus=unix:path=$state/bus
bare_bus=unix:path=$state/bare-bus
password=$(cat "$state/password")
home=$state/home
END
    mv "$state/endpoint.tmp" "$state/endpoint"
    chmod 0600 "$state/endpoint"
    echo "secret service: unix:path=$state/bus, keyring unlocked"
    ;;
  stop)
    servers_stop "$state"
    ;;
  *)
    servers_die "usage: $0 start|stop <state-folder>"
    ;;
esac
