#!/usr/bin/env bash
# End to end on a virtual X server: open a PHP file, find a word (Ctrl+F, the word, Enter),
# leave the search (Escape) and type X: the found word is selected, so X takes its
# place; Ctrl+S writes that to the file; then Ctrl+W closes the document.
#   tools/e2e/find-type-close.sh TALDRIX_EXECUTABLE
# Exit code 77 (skipped) when Xvfb or xdotool is missing. Everything the program writes
# goes into a private temporary home, never into the user's own settings.
set -uo pipefail
exe="${1:?usage: find-type-close.sh TALDRIX_EXECUTABLE}"

source "$(dirname "$0")/session.sh"
doc="$work/sklep.php"
cat >"$doc" <<'PHP'
<?php
// Koszyk sklepu
function suma($ceny) {
    $razem = 0;
    foreach ($ceny as $cena) {
        $razem += $cena;
    }
    return $razem;
}
echo suma([1, 2, 3]);
PHP

# The main window while its title names the document (it does while the document is the
# active one); the find window by its own title.
window_with_document() { xdotool search --onlyvisible --name 'sklep\.php' 2>/dev/null | head -n 1; }
has_document() { [ -n "$(window_with_document)" ]; }
no_document() { [ -z "$(window_with_document)" ]; }
find_window() { xdotool search --onlyvisible --name '^Szukaj tekstu$' 2>/dev/null | head -n 1; }
has_find_window() { [ -n "$(find_window)" ]; }
no_find_window() { [ -z "$(find_window)" ]; }
file_has() { grep -q -- "$1" "$doc"; }
alive() { kill -0 "$pid" 2>/dev/null; }

"$exe" "$doc" >"$work/out.log" 2>&1 &
pid=$!
pass_welcome
pass_tips
wait_for 60 has_document || fail "no window with the document"
main="$(window_with_document)"
xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
# The document takes the focus when it is brought forward; let the start settle.
sleep 1

# The caret stands at the start of the text: the first "razem" after it is on line 4.
xdotool key ctrl+f
wait_for 20 has_find_window || fail "Ctrl+F opened no find window"
xdotool type --delay 30 'razem'
xdotool key Return
wait_for 20 no_find_window || fail "Enter did not close the find window"
# Escape, pressed to leave the search, keeps the found word selected for the typing.
xdotool key Escape
xdotool type --delay 30 'X'
xdotool key ctrl+s
wait_for 20 file_has '\$X = 0;' || fail "the found word was not replaced by the typed X: $(sed -n 4p "$doc")"
file_has '\$razem += \$cena;' || fail "more than the found word changed"
[ "$(grep -c 'razem' "$doc")" -eq 2 ] || fail "the other occurrences changed"

xdotool key ctrl+w
wait_for 20 no_document || fail "Ctrl+W did not close the document"
alive || fail "the program ended instead of closing the document"
kill -TERM "$pid"
wait_for 30 bash -c "! kill -0 $pid 2>/dev/null" || fail "the program did not end after SIGTERM"
wait "$pid"
pid=""
echo "PASS"
