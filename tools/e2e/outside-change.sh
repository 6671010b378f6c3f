#!/usr/bin/env bash
# End to end on a virtual X server: open a file, type into it, let another program rewrite
# the file, press Ctrl+S. The program must ask before writing over the other program's
# change: "Nie" leaves the file byte for byte as the other program wrote it; Ctrl+S again
# and "Tak" writes the document.
#   tools/e2e/outside-change.sh TALDRIX_EXECUTABLE
# Exit code 77 (skipped) when Xvfb or xdotool is missing. Everything the program writes
# goes into a private temporary home, never into the user's own settings.
set -uo pipefail
exe="${1:?usage: outside-change.sh TALDRIX_EXECUTABLE}"

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh)"
    exit 77
  fi
done

if [ "${TALDRIX_E2E_INNER:-}" != 1 ]; then
  TALDRIX_E2E_INNER=1 exec bash "$(dirname "$0")/with-xvfb.sh" 1280x1024x24 bash "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" TALDRIX_USER_DIR="$work/data/Taldrix" TALDRIX_CONFIG_DIR="$work/config/Taldrix"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TALDRIX_USER_DIR" "$TALDRIX_CONFIG_DIR"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
doc="$work/zmieniany.txt"
printf 'pierwsza linia\n' >"$doc"

fail() {
  echo "FAIL: $*"
  [ -f "$work/out.log" ] && cat "$work/out.log"
  exit 1
}

wait_for() {
  local seconds="$1"; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
has_document() { [ -n "$(window_named 'zmieniany\.txt')" ]; }
has_question() { [ -n "$(window_named '^Uwaga!$')" ]; }
no_question() { ! has_question; }
focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

"$exe" "$doc" >"$work/out.log" 2>&1 &
pid=$!
wait_for 60 has_document || fail "no window with the document"
focus "$(window_named 'zmieniany\.txt')"
sleep 1

# The user's edit, then another program's: another size and a later time.
xdotool type --delay 30 'moja zmiana'
sleep 0.5
printf 'zmiana innego programu\n' >"$work/outside"
cp "$work/outside" "$doc"
touch -d '+5 seconds' "$doc"

xdotool key ctrl+s
wait_for 20 has_question || fail "Ctrl+S wrote over the other program's change without asking"
question="$(window_named '^Uwaga!$')"
focus "$question"
xdotool key alt+n
wait_for 20 no_question || fail "the question did not close on Nie"
sleep 1
cmp -s "$doc" "$work/outside" || fail "after Nie the file is not the other program's: $(od -c "$doc" | head -n 3)"

# Asked again on the next save; Tak writes the document.
focus "$(window_named 'zmieniany\.txt')"
xdotool key ctrl+s
wait_for 20 has_question || fail "the second Ctrl+S did not ask"
focus "$(window_named '^Uwaga!$')"
xdotool key alt+t
file_has_edit() { grep -q 'moja zmiana' "$doc"; }
wait_for 20 file_has_edit || fail "Tak did not write the document"
kill -TERM "$pid" 2>/dev/null
echo "PASS"
