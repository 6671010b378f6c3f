#!/usr/bin/env bash
# End to end on a virtual X server: open a CSS file and type inside its first style block,
# which makes the hints page show the block in a web view; the program must still run
# once the web engine's processes are up, and must not have refused to run as root. Run
# as root this is the case where the engine's sandbox cannot start; the test itself sets
# no switch of the engine.
#   tools/e2e/webview-as-root.sh TALDRIX_EXECUTABLE
# Exit code 77 (skipped) when Xvfb or xdotool is missing. Everything the program writes
# goes into a private temporary home, never into the user's own settings.
set -uo pipefail
exe="${1:?usage: webview-as-root.sh TALDRIX_EXECUTABLE}"
unset QTWEBENGINE_DISABLE_SANDBOX QTWEBENGINE_CHROMIUM_FLAGS

source "$(dirname "$0")/session.sh"
doc="$work/style.css"
printf 'body { color: red; }\np { margin: 0; }\n' >"$doc"

window_with_document() { xdotool search --onlyvisible --name 'style\.css' 2>/dev/null | head -n 1; }
has_document() { [ -n "$(window_with_document)" ]; }
alive() { kill -0 "$pid" 2>/dev/null; }
# The engine's page processes are children of the program.
engine_up() { pgrep -P "$pid" -f QtWebEngineProcess >/dev/null 2>&1; }
engine_up_or_ended() { engine_up || ! alive; }

"$exe" "$doc" >"$work/out.log" 2>&1 &
pid=$!
pass_welcome
pass_tips
wait_for 60 has_document || fail "no window with the document"
main="$(window_with_document)"
xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
sleep 1

# Into the block after "body { ", then a declaration of its own.
xdotool key End Left Left
xdotool type --delay 30 ' padding: 1px;'
wait_for 60 engine_up_or_ended || fail "no web engine started for the style block"
# The engine refuses as root only once its processes are being launched: give it the time.
sleep 3
alive || fail "the program ended when the web view started (as uid $(id -u))"
! grep -q 'Running as root without --no-sandbox' "$work/out.log" || fail "the engine refused to run as root"
has_document || fail "the window is gone"
echo "PASS"
