#!/usr/bin/env bash
# End to end on a virtual X server: open a file, type into it, let another program rewrite
# the file (the program offers to reload it: "Nie"), press Ctrl+S. The program must ask
# before writing over the other program's change: "Nie" leaves the file byte for byte as the
# other program wrote it; Ctrl+S again and "Tak" writes the document.
#   tools/e2e/outside-change.sh TALDRIX_EXECUTABLE
# Exit code 77 (skipped) when Xvfb or xdotool is missing. Everything the program writes
# goes into a private temporary home, never into the user's own settings.
set -uo pipefail
exe="${1:?usage: outside-change.sh TALDRIX_EXECUTABLE}"

source "$(dirname "$0")/session.sh"
doc="$work/zmieniany.txt"
printf 'pierwsza linia\n' >"$doc"

window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
has_document() { [ -n "$(window_named 'zmieniany\.txt')" ]; }
has_question() { [ -n "$(window_named '^Uwaga!$')" ]; }
no_question() { ! has_question; }
focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

"$exe" "$doc" >"$work/out.log" 2>&1 &
pid=$!
pass_welcome
pass_tips
wait_for 60 has_document || fail "no window with the document"
focus "$(window_named 'zmieniany\.txt')"
sleep 1

# The user's edit, then another program's: another size and a later time.
xdotool type --delay 30 'moja zmiana'
sleep 0.5
printf 'zmiana innego programu\n' >"$work/outside"
# Put in place at once, its time already set, so the program never sees half of the change.
cp "$work/outside" "$work/outside.new"
touch -d '+5 seconds' "$work/outside.new"
mv "$work/outside.new" "$doc"

# The program notices the change by itself within two seconds and offers to reload; "Nie"
# keeps the user's text.
wait_for 20 has_question || fail "the change of the file was not noticed"
focus "$(window_named '^Uwaga!$')"
xdotool key alt+n
wait_for 20 no_question || fail "the reload question did not close on Nie"
sleep 1
cmp -s "$doc" "$work/outside" || fail "the reload question changed the file"

focus "$(window_named 'zmieniany\.txt')"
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
