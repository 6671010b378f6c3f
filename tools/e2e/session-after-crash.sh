#!/usr/bin/env bash
# End to end on a virtual X server: start the program with one file, hand nine more over
# through second starts, type into the last one without saving, kill the program with
# SIGKILL, start it again without arguments; all ten documents must be open again (each
# Ctrl+W closes one more of them).
#   tools/e2e/session-after-crash.sh TALDRIX_EXECUTABLE
# Exit code 77 (skipped) when Xvfb or xdotool is missing. Everything the program writes
# goes into a private temporary home, never into the user's own settings.
set -uo pipefail
exe="${1:?usage: session-after-crash.sh TALDRIX_EXECUTABLE}"

source "$(dirname "$0")/session.sh"
for i in 0 1 2 3 4 5 6 7 8 9; do
  printf 'plik %d\n' "$i" >"$work/plik$i.txt"
done

# The main window while its title names one of the documents, and that document's name.
document_window() { xdotool search --onlyvisible --name 'plik[0-9]\.txt' 2>/dev/null | head -n 1; }
current_document() {
  local win
  win="$(document_window)"
  [ -n "$win" ] && xdotool getwindowname "$win" 2>/dev/null | grep -o 'plik[0-9]\.txt' | head -n 1
}
shows() { [ "$(current_document)" = "$1" ]; }
shows_other_than() { [ "$(current_document)" != "$1" ]; }
focus_document() {
  local win
  win="$(document_window)"
  [ -n "$win" ] && { xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"; }
}

start() {
  local first=0
  [ -e "$TALDRIX_USER_DIR/config.db" ] || first=1
  "$exe" "$@" >"$work/out.log" 2>&1 &
  pid=$!
  [ "$first" -eq 0 ] || pass_welcome
  pass_tips
  wait_for 60 current_document || fail "no document in the window (start: $*)"
}

start "$work/plik0.txt"
for i in 1 2 3 4 5 6 7 8 9; do
  "$exe" "$work/plik$i.txt" >>"$work/second.log" 2>&1 || fail "the second start with plik$i.txt failed"
  wait_for 30 shows "plik$i.txt" || fail "plik$i.txt handed over did not open"
done
focus_document
sleep 0.5
xdotool type --delay 30 'niezapisane'

kill -KILL "$pid"
wait "$pid" 2>/dev/null
pid=""

start
declare -A seen=()
for n in 1 2 3 4 5 6 7 8 9 10; do
  name="$(current_document)"
  [ -n "$name" ] || fail "only $((n - 1)) documents came back after the kill"
  [ -z "${seen[$name]:-}" ] || fail "$name came back twice"
  seen[$name]=1
  focus_document
  xdotool key ctrl+w
  wait_for 20 shows_other_than "$name" || fail "Ctrl+W did not close $name"
done
[ -z "$(current_document)" ] || fail "more documents than were open came back"
echo "PASS"
