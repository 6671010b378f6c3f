# Sourced by the end-to-end scripts after they set `exe`: checks the tools, moves the
# script onto its own virtual X server, and gives it a private temporary home, so nothing
# the program writes reaches the user's own settings. Provides $work, $pid (the program's
# process, killed on exit), fail and wait_for.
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

# The first run shows the welcome wizard before the main window; Enter starts the work with
# the choices it offers. Every start shows the start window and then the tips right after
# the window; Escape closes each (tried again until it goes: without a window manager a new
# window may miss the first keys).
welcome_window() { xdotool search --onlyvisible --name '^Taldrix 2014 - Powitanie$' 2>/dev/null | head -n 1; }
has_welcome() { [ -n "$(welcome_window)" ]; }
tips_window() { xdotool search --onlyvisible --name '^Porady$' 2>/dev/null | head -n 1; }
has_tips() { [ -n "$(tips_window)" ]; }
program_ended() { [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; }
has_welcome_or_ended() { has_welcome || program_ended; }
pass_welcome() {
  wait_for 60 has_welcome_or_ended
  program_ended && fail "the program ended before its welcome wizard showed"
  has_welcome || fail "no welcome wizard on the first run"
  local win
  win="$(welcome_window)"
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
  xdotool key Return
}
start_window() { xdotool search --onlyvisible --name '^Rozpocznij pracę\.\.\.$' 2>/dev/null | head -n 1; }
has_start() { [ -n "$(start_window)" ]; }
has_start_or_tips() { has_start || has_tips; }
# Presses Escape on the window FINDER names until PRESENT says it is gone.
escape_until_gone() {
  local finder="$1" present="$2" what="$3" tries=0 win
  while "$present"; do
    [ "$tries" -lt 40 ] || fail "$what did not close on Escape"
    win="$("$finder")"
    [ -n "$win" ] && { xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"; }
    xdotool key Escape
    sleep 0.3
    tries=$((tries + 1))
  done
}
pass_tips() {
  wait_for 60 has_start_or_tips || fail "no start window or tips after the start"
  escape_until_gone start_window has_start "the start window"
  wait_for 60 has_tips || fail "no tips after the start"
  escape_until_gone tips_window has_tips "the tips"
}
