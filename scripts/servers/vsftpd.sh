#!/usr/bin/env bash
# The vsftpd test server: LIST only (no MLSD), TLS on request, its own configuration in the
# state folder and an anonymous test account whose writable folder is /pub (vsftpd checks
# accounts through the system's login services, and a test must not add system users).
#   scripts/servers/vsftpd.sh start|stop <state-folder>
# Packages: scripts/deps/remote.txt. Needs root (vsftpd separates privileges and changes
# root into the served folder); listens on 127.0.0.1 only.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"

action="${1:-}"
state="${2:-}"
[ -n "$state" ] || servers_die "usage: $0 start|stop <state-folder>"
mkdir -p "$state"
state="$(cd "$state" && pwd)"

configure() {
  local port="$1"
  cat >"$state/vsftpd.conf" <<CONF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
pasv_enable=YES
pasv_address=127.0.0.1
port_enable=YES
connect_from_port_20=NO
anonymous_enable=YES
no_anon_password=NO
anon_root=$state/root
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_other_write_enable=YES
anon_world_readable_only=NO
anon_umask=022
local_enable=NO
write_enable=YES
ftp_username=ftp
nopriv_user=nobody
secure_chroot_dir=$state/empty
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
utf8_filesystem=YES
hide_ids=NO
max_per_ip=0
max_clients=0
idle_session_timeout=600
data_connection_timeout=600
xferlog_enable=YES
log_ftp_protocol=YES
dual_log_enable=NO
vsftpd_log_file=$state/vsftpd.log
ssl_enable=YES
allow_anon_ssl=YES
force_anon_logins_ssl=NO
force_anon_data_ssl=NO
require_ssl_reuse=NO
ssl_ciphers=HIGH
rsa_cert_file=$state/server.pem
rsa_private_key_file=$state/key.pem
CONF
}

case "$action" in
  start)
    servers_stop "$state"
    find "$state" -mindepth 1 -delete
    [ -x /usr/sbin/vsftpd ] && getent passwd ftp >/dev/null || servers_unavailable "$state" "vsftpd or its user ftp is missing"
    [ "$(id -u)" -eq 0 ] || servers_unavailable "$state" "vsftpd needs root"
    "$SERVERS_PYTHON" -c 'import cryptography' 2>/dev/null || servers_unavailable "$state" "python3-cryptography is missing"
    chmod 0755 "$state"
    mkdir -m 0755 "$state/root" "$state/empty"
    mkdir -m 0777 "$state/root/pub"
    servers_secret >"$state/password"
    chmod 0600 "$state/password"
    servers_certificates "$state"
    started=""
    # A free port can be taken between the check and the server's bind: try a few.
    for _ in 1 2 3 4 5; do
      port="$(servers_free_port)"
      configure "$port"
      servers_start "$state" "$state/server.log" /usr/sbin/vsftpd "$state/vsftpd.conf"
      if servers_wait "$state" 10 servers_port_open "$port"; then
        started=1
        break
      fi
      servers_stop "$state"
    done
    if [ -z "$started" ]; then
      cat "$state/server.log" >&2 || true
      servers_die "the server did not start"
    fi
    cat >"$state/endpoint.tmp" <<END
host=127.0.0.1
port=$port
user=anonymous
password=$(cat "$state/password")
ca=$state/ca.pem
root=$state/root
home=/pub
mlsd=0
END
    mv "$state/endpoint.tmp" "$state/endpoint"
    chmod 0600 "$state/endpoint"
    echo "vsftpd: 127.0.0.1:$port, anonymous, /pub writable"
    ;;
  stop)
    servers_stop "$state"
    ;;
  *)
    servers_die "usage: $0 start|stop <state-folder>"
    ;;
esac
