#!/usr/bin/env bash
# Proves the README's test command on a fresh Debian 12: makes a minimal root with
# debootstrap, clones this repository's HEAD into it and runs scripts/test.sh there.
#   sudo scripts/check-fresh-root.sh [work-folder]     (root needed for chroot and mounts)
# The packages come from the Debian archive this machine's apt already uses (its sources
# and proxy settings), so the check needs no address of its own.
set -euo pipefail
root_of_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="${1:-$(mktemp -d /var/tmp/taldrix-fresh-XXXXXX)}"
target="$work/root"
suite=bookworm

# Every Debian bookworm repository apt knows here, as "URI suite".
mapfile -t repositories < <(apt-get indextargets --format '$(REPO_URI) $(CODENAME) $(ORIGIN) $(COMPONENT)' \
  'Identifier: Packages' 2>/dev/null | awk -v s="$suite" '$3 == "Debian" && $4 == "main" && index($2, s) == 1 { print $1, $2 }' |
  sort -u -k2,2)
mirror=""
for r in "${repositories[@]}"; do
  [ "${r#* }" = "$suite" ] && mirror="${r%% *}"
done
if [ -z "$mirror" ]; then
  echo "check-fresh-root: apt on this machine has no Debian $suite main repository to start from" >&2
  exit 2
fi
proxy="$(apt-config shell p Acquire::http::Proxy | sed -n "s/^p='\(.*\)'$/\1/p")"
if [ -n "$proxy" ]; then
  export http_proxy="$proxy"
fi

command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
[ -d "$target/usr" ] || debootstrap --variant=minbase "$suite" "$target" "$mirror" >/dev/null
# The fresh root's apt sees the same repositories (updates and security included) and
# goes through the same proxy.
for r in "${repositories[@]}"; do
  echo "deb ${r%% *} ${r#* } main"
done >"$target/etc/apt/sources.list"
if [ -n "$proxy" ]; then
  printf 'Acquire::http::Proxy "%s";\n' "$proxy" >"$target/etc/apt/apt.conf.d/90proxy"
fi
rm -rf "$target/src"
git clone -q "$root_of_repo" "$target/src"
cp /etc/resolv.conf "$target/etc/"
cleanup() { for d in dev sys proc; do umount "$target/$d" 2>/dev/null || true; done; }
trap cleanup EXIT
for d in proc sys dev; do mount --bind "/$d" "$target/$d"; done
start=$(date +%s)
chroot "$target" /bin/bash -c 'cd /src && scripts/test.sh'
echo "fresh-root test run: $(( $(date +%s) - start )) s in $target"
