#!/usr/bin/env bash
# End to end on a virtual X server: start the program with a file, type a line, save it with
# Ctrl+S, end the program with SIGTERM, start it again without arguments; the file must be
# open again with the line in it and on disk.
#   tools/e2e/restore-edit.sh TALDRIX_EXECUTABLE
# Exit code 77 (skipped) when Xvfb or xdotool is missing. Everything the program writes
# goes into a private temporary home, never into the user's own settings.
set -uo pipefail
exe="${1:?usage: restore-edit.sh TALDRIX_EXECUTABLE}"

source "$(dirname "$0")/session.sh"
doc="$work/dokument.txt"
printf 'pierwsza linia\n' >"$doc"

# The program's window once its title names the document (it does once the document is
# the active one).
window_with_document() {
  xdotool search --onlyvisible --name 'dokument\.txt' 2>/dev/null | head -n 1
}
has_window() { [ -n "$(window_with_document)" ]; }
file_has() { grep -q -- "$1" "$doc"; }

start() {
  local first=0
  [ -e "$TALDRIX_USER_DIR/config.db" ] || first=1
  "$exe" "$@" >"$work/out.log" 2>&1 &
  pid=$!
  [ "$first" -eq 0 ] || pass_welcome
  pass_tips
  wait_for 60 has_window || { cat "$work/out.log"; fail "no window with the document (start: $*)"; }
  local win
  win="$(window_with_document)"
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
  # The document takes the focus when it is brought forward; let the start settle.
  sleep 1
}

stop() {
  kill -TERM "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null; do
    [ "$waited" -lt 300 ] || fail "the program did not end after SIGTERM"
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$pid"
  local code=$?
  pid=""
  [ "$code" -eq 0 ] || { cat "$work/out.log"; fail "exit code $code after SIGTERM"; }
}

# First run: open the file, type a line at its start, save.
start "$doc"
xdotool type --delay 30 'nowa linia'
xdotool key Return ctrl+s
wait_for 20 file_has 'nowa linia' || fail "Ctrl+S did not write the typed line"
stop
[ -s "$TALDRIX_USER_DIR/config.db" ] || fail "no settings file after the end"

# Second run without arguments: the document comes back with the line in it. Typing and
# saving again keeps both lines, which it would not were the editor's text another one.
start
xdotool type --delay 30 'druga'
xdotool key Return ctrl+s
wait_for 20 file_has 'druga' || fail "the restored document was not saved"
file_has 'nowa linia' || fail "the line typed in the first run is gone"
file_has 'pierwsza linia' || fail "the file's own line is gone"
stop
echo "PASS"
