#!/usr/bin/env bash
# Proves the README's commands on a fresh Debian 12 the way a new user starts: a minimal
# root made with debootstrap (minbase, nothing installed by hand), this repository's
# committed HEAD cloned into root's home (/root/project) and scripts/test.sh run there as
# root. (sudo) scripts/check-fresh-root.sh [--user] [--run] [work-folder]
#   --user  the clone goes into a normal user's home instead, and that user runs the tests;
#           the install step goes through sudo (the one package added to the root for it)
#   --run   afterwards scripts/run.sh builds the program and starts it on a virtual screen,
#           and the check waits for its window
# Only TALDRIX_JOBS passes from the caller's environment into the root. The packages come
# from the Debian archive this machine's apt already uses (its sources and proxy settings),
# so the check needs no address of its own. At the end: the tests that failed, those
# skipped with their reasons, the counts and the times. The root stays in
# <work-folder>/root (several GB) for a look; remove it once the script has ended (it
# unmounts what it mounted).
set -euo pipefail
root_of_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
as_user=false
run_program=false
work=""
for argument in "$@"; do
  case "$argument" in
    --user) as_user=true ;;
    --run) run_program=true ;;
    -*) echo "usage: $0 [--user] [--run] [work-folder]" >&2; exit 2 ;;
    *) work="$argument" ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "check-fresh-root: needs root (debootstrap, chroot, mounts)" >&2; exit 2; }
[ -n "$work" ] || work="$(mktemp -d /var/tmp/taldrix-fresh-XXXXXX)"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
target="$work/root"
suite=bookworm
user=developer
# A clone made with the umask most users have.
umask 022

# What is checked is what is committed: the commit HEAD names now, on a branch of its name.
head="$(git -C "$root_of_repo" rev-parse HEAD)"
branch="$(git -C "$root_of_repo" symbolic-ref -q --short HEAD || echo fresh-check)"
if [ -n "$(git -C "$root_of_repo" status --porcelain --untracked-files=no)" ]; then
  echo "check-fresh-root: uncommitted changes are not part of the check (HEAD is $head)" >&2
fi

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

started=$(date +%s)
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
if [ -d "$target/usr" ]; then
  echo "check-fresh-root: $target is there already: reused, so not quite fresh"
else
  debootstrap --variant=minbase "$suite" "$target" "$mirror" >/dev/null
fi
# The fresh root's apt sees the same repositories (updates and security included) and
# goes through the same proxy.
for r in "${repositories[@]}"; do
  echo "deb ${r%% *} ${r#* } main"
done >"$target/etc/apt/sources.list"
if [ -n "$proxy" ]; then
  printf 'Acquire::http::Proxy "%s";\n' "$proxy" >"$target/etc/apt/apt.conf.d/90proxy"
fi
cp /etc/resolv.conf "$target/etc/"

mounted=()
cleanup() {
  # What the run left running inside the root would keep it busy.
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$target" ] && kill -KILL "$pid" 2>/dev/null
  done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT
# Stopped half-way (Ctrl-C), it still unmounts: a root left with this machine's /dev and /sys
# bound into it is one "rm -rf" away from harm.
trap 'exit 130' INT
trap 'exit 143' TERM
# Each mount private: what is mounted below it stays out of this machine's own folders.
mount_in() {
  mount "$@"
  mounted+=("${*: -1}")
  mount --make-private "${*: -1}"
}
mount_in -t proc proc "$target/proc"
mount_in --bind /sys "$target/sys"
mount_in --bind /dev "$target/dev"
mount_in --bind /dev/pts "$target/dev/pts"
# Shared memory of its own, as a booted system has (the web engine's processes need it).
mount_in -t tmpfs -o mode=1777 shm "$target/dev/shm"

# A login's environment, not the caller's.
in_root() {
  local account=root home=/root path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin spec=()
  if $as_user; then
    account="$user" home="/home/$user" path=/usr/local/bin:/usr/bin:/bin:/usr/games spec=(--userspec="$user:$user")
  fi
  chroot "${spec[@]}" "$target" env -i HOME="$home" USER="$account" LOGNAME="$account" SHELL=/bin/bash \
    PATH="$path" TERM="${TERM:-dumb}" ${TALDRIX_JOBS:+TALDRIX_JOBS="$TALDRIX_JOBS"} /bin/bash -c "cd ~/project && $1"
}

if $as_user; then
  chroot "$target" /bin/bash -c "id $user >/dev/null 2>&1 || useradd --create-home --shell /bin/bash $user"
  chroot "$target" /bin/bash -c "command -v sudo >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >/dev/null"
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$target/etc/sudoers.d/$user"
  chmod 0440 "$target/etc/sudoers.d/$user"
  clone="$target/home/$user/project"
else
  clone="$target/root/project"
fi
rm -rf "$clone"
# Copies, not links into this repository's objects: the clone may change owner.
git clone -q --no-hardlinks "$root_of_repo" "$clone"
git -C "$clone" checkout -q -B "$branch" "$head"
if $as_user; then
  chroot "$target" chown -R "$user:$user" "/home/$user/project"
fi
echo "check-fresh-root: $head ($branch) in ${clone#"$target"}, $(stat -c %a "$(dirname "$clone")") home"

tests_started=$(date +%s)
status=0
in_root 'scripts/test.sh' 2>&1 | tee "$work/test.log" || status=$?
tests_took=$(( $(date +%s) - tests_started ))

run_note=""
if $run_program; then
  # run.sh's own build, then the program on a virtual screen until one of its windows shows.
  cat >"$target/tmp/check-run.sh" <<'EOF'
scripts/run.sh >"$HOME/run.log" 2>&1 &
program=$!
until windows="$(xdotool search --onlyvisible --name '^Taldrix' 2>/dev/null)"; [ -n "$windows" ]; do
  kill -0 "$program" 2>/dev/null || { echo "scripts/run.sh ended without a window:"; tail -20 "$HOME/run.log"; exit 1; }
  sleep 1
done
for window in $windows; do echo "window: $(xdotool getwindowname "$window")"; done
kill "$program"
EOF
  run_started=$(date +%s)
  if in_root 'xvfb-run -a -s "-screen 0 1600x1000x24" bash /tmp/check-run.sh' 2>&1 | tee "$work/run.log"; then
    run_note="the window showed"
  else
    run_note="no window"
  fi
  run_note="scripts/run.sh: $run_note after $(( $(date +%s) - run_started )) s"
fi

# The summary: ctest's own counts and failures, and each skipped test with its reason
# from the full log of the run.
echo
echo "=== fresh-root check: $head, clone in ${clone#"$target"}"
grep -E '^[0-9]+% tests passed' "$work/test.log" || echo "(no test summary: the install or the build failed, see $work/test.log)"
awk '/^The following tests FAILED:/ { f = 1; print; next } f && /^[^ \t]/ { f = 0 } f' "$work/test.log"
last="$clone/build/Testing/Temporary/LastTest.log"
if [ -f "$last" ]; then
  awk '
    FNR == NR { if ($0 ~ /\(Skipped\)$/) { sub(/^[ \t]*[0-9]+ - /, ""); sub(/ \(Skipped\)$/, ""); skipped[$0] = 1 }; next }
    /^[0-9]+\/[0-9]+ Test: / { name = $3; reason = ""; take = 0; next }
    /^<end of output>/ { if (name in skipped) print "  skipped " name ": " substr(reason, 1, 400); name = ""; next }
    /^SKIP: / { reason = substr($0, 7); next }
    /: Skipped$/ { take = 1; next }
    take && ($0 == "" || /^\[  SKIPPED \]/) { take = 0 }
    take { reason = reason (reason == "" ? "" : " | ") $0 }
  ' "$work/test.log" "$last"
fi
echo "scripts/test.sh: exit $status after $tests_took s"
[ -n "$run_note" ] && echo "$run_note"
echo "all of it: $(( $(date +%s) - started )) s; the root is $target"
exit "$status"
