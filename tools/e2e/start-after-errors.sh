#!/usr/bin/env bash
# End to end on a virtual X server: on the first run, while the welcome wizard is up, a
# second start hands over a file that does not exist. The error about it must wait for the
# wizard, and the start window and the tips must wait for the error: one window at a time,
# each answered with the keyboard.
#   tools/e2e/start-after-errors.sh TALDRIX_EXECUTABLE
# Exit code 77 (skipped) when Xvfb or xdotool is missing. Everything the program writes
# goes into a private temporary home, never into the user's own settings.
set -uo pipefail
exe="${1:?usage: start-after-errors.sh TALDRIX_EXECUTABLE}"

source "$(dirname "$0")/session.sh"
error_window() { xdotool search --onlyvisible --name '^Uwaga!$' 2>/dev/null | head -n 1; }
has_error() { [ -n "$(error_window)" ]; }

"$exe" >"$work/out.log" 2>&1 &
pid=$!
wait_for 60 has_welcome || fail "no welcome wizard on the first run"
"$exe" "$work/brak.txt" >"$work/second.log" 2>&1 || fail "the second start failed: $(cat "$work/second.log")"
# The running program has the name at once; what it must not do is show anything yet.
sleep 3
! has_error || fail "the error about the handed-over file opened inside the welcome wizard"

pass_welcome
wait_for 30 has_error || fail "the error about the handed-over file never came"
# The start timer ticks five times a second: the start window is due well within this.
sleep 3
! has_start_or_tips || fail "the start window or the tips opened while the error waited for an answer"
escape_until_gone error_window has_error "the error"
pass_tips
echo "PASS"
