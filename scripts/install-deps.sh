#!/usr/bin/env bash
# Installs what building, running and testing Taldrix needs on Debian 12, and nothing
# that is already there. Quiet when everything is present; safe to run again.
# The packages are listed in scripts/deps/*.txt, one file per subsystem or purpose
# ("#" starts a comment).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

mapfile -t packages < <(cat "$here"/deps/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)

# Benchmark-only peers and inputs, added by `install-deps.sh --bench` (scripts/bench.sh).
bench_packages=(
  hyperfine valgrind
  # XML reader: xmllint, and a large XML file from a documentation package
  libxml2-utils libgtk-3-doc
)
if [ "${1:-}" = "--bench" ]; then
  packages+=("${bench_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed; then
    missing+=("$p")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Tests check that numbers stay locale-free under a Polish process locale.
if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
  as_root localedef -i pl_PL -f UTF-8 pl_PL.UTF-8 >/dev/null 2>&1 || true
fi
