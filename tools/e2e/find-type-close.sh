#!/usr/bin/env bash
# End to end on a virtual X server: open a PHP file, find a word (Ctrl+F, the word, Enter),
# leave the search (Escape) and type X: the found word is selected, so X takes its
# place; Ctrl+S writes that to the file; then Ctrl+W closes the document.
#   tools/e2e/find-type-close.sh TALDRIX_EXECUTABLE
# Exit code 77 (skipped) when Xvfb or xdotool is missing. Everything the program writes
# goes into a private temporary home, never into the user's own settings.
set -uo pipefail
exe="${1:?usage: find-type-close.sh TALDRIX_EXECUTABLE}"

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh)"
    exit 77
  fi
done

# The rest runs on its own X server.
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

fail() {
  echo "FAIL: $*"
  [ -f "$work/out.log" ] && cat "$work/out.log"
  exit 1
}

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local seconds="$1"; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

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
