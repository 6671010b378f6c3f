#!/usr/bin/env bash
# End to end on a virtual X server: type inside a style block of a CSS file, which makes
# the hints page show the block in a web view, go on typing and save with Ctrl+S. Every
# key must reach the document: the first web view in the window must not take the
# keyboard away from the editor.
#   tools/e2e/focus-stays-in-editor.sh TALDRIX_EXECUTABLE
# Exit code 77 (skipped) when Xvfb or xdotool is missing. Everything the program writes
# goes into a private temporary home, never into the user's own settings.
set -uo pipefail
exe="${1:?usage: focus-stays-in-editor.sh TALDRIX_EXECUTABLE}"

source "$(dirname "$0")/session.sh"
doc="$work/style.css"
printf 'body { color: red; }\np { margin: 0; }\n' >"$doc"

window_with_document() { xdotool search --onlyvisible --name 'style\.css' 2>/dev/null | head -n 1; }
has_document() { [ -n "$(window_with_document)" ]; }
file_has() { grep -q -- "$1" "$doc"; }
engine_up() { pgrep -P "$pid" -f QtWebEngineProcess >/dev/null 2>&1; }

"$exe" "$doc" >"$work/out.log" 2>&1 &
pid=$!
pass_welcome
pass_tips
wait_for 60 has_document || fail "no window with the document"
main="$(window_with_document)"
xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
sleep 1

xdotool key End Left Left
xdotool type --delay 30 ' padding: 1px;'
wait_for 60 engine_up || fail "no web view came up for the style block"
# The view's window settles after the engine's first page.
sleep 3
xdotool type --delay 30 ' margin: 2px;'
xdotool key ctrl+s
wait_for 20 file_has 'body { color: red; padding: 1px; margin: 2px; }' ||
  fail "the keys after the web view came up did not reach the document: $(head -n 1 "$doc")"
echo "PASS"
