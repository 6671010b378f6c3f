#!/usr/bin/env bash
# Installs what building, running and testing Taldrix needs on Debian 12, and nothing
# that is already there. Quiet when everything is present; safe to run again.
set -euo pipefail

packages=(
  # toolchain
  g++ make cmake ninja-build ccache pkg-config git file binutils
  # Qt 6 (Core, Gui, Widgets, Sql, Network, PrintSupport) and its tools
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6sql6-sqlite qt6-translations-l10n
  libgl-dev
  # libraries
  libicu-dev libsqlite3-dev libssl-dev zlib1g-dev
  # fonts the editor and the pixel tests rely on
  fonts-liberation2 fonts-dejavu-core fontconfig
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth locales
  python3
  # the calculator's peer check compares determinants and inverses with numpy
  python3-numpy
)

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
