#!/usr/bin/env bash
# Installs what building, running and testing Taldrix needs on Debian 12, and nothing
# that is already there. Quiet when everything is present; safe to run again.
#   scripts/install-deps.sh [GROUP | LIST-FILE]...
# Always: the lists scripts/deps/*.txt. On request: a group, scripts/deps/on-request/
# <group>.txt (fuzz: clang; shellext: the mingw-w64 cross compilers), or any list file
# (bench/deps.txt). scripts/build.sh asks for the groups its build options need.
# A list has packages separated by blanks or lines, "#" starts a comment.
# TALDRIX_SKIP_DEPS=1 skips all of it, for machines whose packages are managed otherwise.
set -euo pipefail
[ "${TALDRIX_SKIP_DEPS:-0}" = 1 ] && exit 0
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

lists=("$here"/deps/*.txt)
for request in "$@"; do
  case "$request" in
    */*|*.txt) list="$request" ;;
    *) list="$here/deps/on-request/$request.txt" ;;
  esac
  if [ ! -f "$list" ]; then
    echo "install-deps: no package list $list" >&2
    exit 2
  fi
  lists+=("$list")
done

mapfile -t packages < <(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)

# One query for all of them: this runs before every build, so it has to be quick.
mapfile -t installed < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/^installed //p' | sort -u)
mapfile -t missing < <(comm -23 <(printf '%s\n' "${packages[@]}") <(printf '%s\n' "${installed[@]}"))

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  if ! as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
    # One package apt cannot place (a machine whose own Node.js build already brings npm
    # conflicts with the distribution's npm) must not keep the rest out: one at a time,
    # and the build's own checks then name what is really missing.
    for p in "${missing[@]}"; do
      as_root apt-get install -y -qq --no-install-recommends "$p" >/dev/null 2>&1 ||
        echo "install-deps: could not install $p" >&2
    done
  fi
fi

# Tests check that numbers stay locale-free under a Polish process locale.
if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
  as_root localedef -i pl_PL -f UTF-8 pl_PL.UTF-8 >/dev/null 2>&1 || true
fi
