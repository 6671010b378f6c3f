#!/usr/bin/env bash
# Proves the README's test command on a fresh Debian 12: makes a minimal root with
# debootstrap, clones this repository's HEAD into it and runs scripts/test.sh there.
#   sudo scripts/check-fresh-root.sh [work-folder]     (root needed for chroot and mounts)
set -euo pipefail
root_of_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="${1:-$(mktemp -d /var/tmp/taldrix-fresh-XXXXXX)}"
target="$work/root"
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
[ -d "$target/usr" ] || debootstrap --variant=minbase bookworm "$target" http://deb.debian.org/debian >/dev/null
rm -rf "$target/src"
git clone -q "$root_of_repo" "$target/src"
cp /etc/resolv.conf "$target/etc/"
cleanup() { for d in dev sys proc; do umount "$target/$d" 2>/dev/null || true; done; }
trap cleanup EXIT
for d in proc sys dev; do mount --bind "/$d" "$target/$d"; done
start=$(date +%s)
chroot "$target" /bin/bash -c 'cd /src && scripts/test.sh'
echo "fresh-root test run: $(( $(date +%s) - start )) s in $target"
