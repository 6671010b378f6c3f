#!/usr/bin/env bash
# The program itself on the one-line inputs of bench/peers/minified.sh: started on a virtual
# X server with the file named, "Tak" to "Duży plik", then left alone until it is idle (less
# than 5 % of a core over 2 s). Per input: open to idle, the longest stall of its event loop
# from the answer on as its probe reports it (TALDRIX_STALL_PROBE) with every stall of 100 ms
# or more (those of the program's start before the question apart), and its
# peak resident memory (VmHWM) above its own resident memory idle with no document, in
# bytes a byte of text. Each start has a private home and settings of its own, so no run
# reopens the documents of the one before. Then the peer, KWrite (Kate's editor part in a
# window of its own, package kwrite), on the same files in the same way: its settings as
# they come, no question before a big file, so open to idle counts from its start, and no
# stall probe of its own.
#   TALDRIX_BUILD_DIR=<build> [SIZE_MB=36] [INPUTS="random bundle"] [OURS=0] [PEER=0] [PEER_LIMIT=900]
#     bench/peers/minified-app.sh
# The inputs are made by bench/peers/minified.sh (run it first, or with the same SIZE_MB).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TALDRIX_BUILD_DIR:-$root/build-bench}"
size_mb="${SIZE_MB:-36}"
exe="$build/app/taldrix"
[ -x "$exe" ] || { echo "missing $exe (cmake --build $build --target taldrix)" >&2; exit 1; }
inputs_dir="$build/minified-inputs"
names="${INPUTS:-random bundle}"
for name in $names; do
  [ -f "$inputs_dir/$name-${size_mb}m.js" ] || { echo "missing $inputs_dir/$name-${size_mb}m.js (bench/peers/minified.sh makes it)" >&2; exit 1; }
done

# The virtual X server, the private home and the helpers of the end-to-end checks. The
# session's own start of the server looks for it beside the script: started here instead.
if [ "${TALDRIX_E2E_INNER:-}" != 1 ]; then
  TALDRIX_E2E_INNER=1 exec bash "$root/tools/e2e/with-xvfb.sh" 1280x1024x24 bash "$0" "$@"
fi
source "$root/tools/e2e/session.sh"

# Clock ticks of CPU the process has used (all its threads).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null; }
# What the process uses over 2 s when it has nothing to do (clock ticks): the stall probe's
# fine timer alone takes a few per cent of a core, more on a busy machine. Measured on the
# start with no document, after it settled.
idle_floor=0
measure_floor() {
  local before after
  sleep 4
  before=$(cpu_ticks) || return 1
  sleep 4
  after=$(cpu_ticks) || return 1
  idle_floor=$(((after - before) / 2))
}
# Waits until the process used less than 5 % of a core over 2 s above its idle floor;
# prints the time it got quiet (seconds since the epoch, fractional), or fails after $1
# seconds.
wait_idle() {
  local limit="$1" start=$SECONDS hz before after quiet_since
  hz=$(getconf CLK_TCK)
  while :; do
    before=$(cpu_ticks) || return 1
    quiet_since=$(date +%s.%N)
    sleep 2
    after=$(cpu_ticks) || return 1
    if [ $((after - before)) -le $((idle_floor + hz / 10)) ]; then
      echo "$quiet_since"
      return 0
    fi
    [ $((SECONDS - start)) -lt "$limit" ] || return 1
  done
}
field_kb() { awk -v f="$1:" '$1 == f {print $2}' "/proc/$pid/status"; }
question_window() { xdotool search --onlyvisible --name '^Uwaga!$' 2>/dev/null | head -n 1; }
has_question() { [ -n "$(question_window)" ]; }

# start [FILE]: the program with its own settings, past the first-run wizard and the start
# windows; with FILE, "Tak" to the question before a big file, the time of which it keeps in
# $answered.
answered=""
start() {
  local case_dir="$work/case-$RANDOM$RANDOM"
  export TALDRIX_USER_DIR="$case_dir/data" TALDRIX_CONFIG_DIR="$case_dir/config"
  mkdir -p "$TALDRIX_USER_DIR" "$TALDRIX_CONFIG_DIR"
  export TALDRIX_STALL_PROBE="$case_dir/stalls.txt"
  "$exe" "$@" >"$work/out.log" 2>&1 &
  pid=$!
  pass_welcome
  if [ $# -gt 0 ]; then
    wait_for 120 has_question || fail "no question before the big file"
    local win
    win="$(question_window)"
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
    answered=$(date +%s.%N)
    xdotool key Return
  fi
  pass_tips
}
# Ends the program as a termination request does; its stall report is then in $report.
report=""
stop() {
  kill -TERM "$pid"
  wait_for 120 bash -c "! kill -0 $pid 2>/dev/null" || fail "the program did not end after SIGTERM"
  wait "$pid" 2>/dev/null
  pid=""
  report=$(cat "$TALDRIX_STALL_PROBE" 2>/dev/null)
}

if [ "${OURS:-1}" = 1 ]; then
start
measure_floor || fail "the program with no document ended"
wait_idle 120 >/dev/null || fail "the program with no document did not get idle"
idle_kb=$(field_kb VmRSS)
stop
echo "Idle with no document: ${idle_kb} kB resident, $((idle_floor * 50 / $(getconf CLK_TCK))) % of a core (the idle floor);" \
  "$(echo "$report" | head -n 1) (the start's own)."
echo
echo "| input | size | open to idle s | longest stall ms | stalls of 100 ms or more | the start's own stalls | peak MB | bytes a byte above idle |"
echo "|---|---|---|---|---|---|---|---|"
for name in $names; do
  input="$inputs_dir/$name-${size_mb}m.js"
  bytes=$(stat -L -c %s "$input")
  start "$input"
  quiet=$(wait_idle 900) || fail "not idle 900 s after opening $input"
  peak_kb=$(field_kb VmHWM)
  stop
  # The probe counts from its first sample, early in the program's start: the stalls before
  # the answer are the start's own (the question shows once the window is up), listed apart.
  first_ms=$(echo "$report" | sed -n 's/^first sample at: \([0-9]*\) ms since the epoch$/\1/p')
  answer_ms=$(awk -v a="$answered" -v f="${first_ms:-0}" 'BEGIN {printf "%d", a * 1000 - f}')
  stalls=$(echo "$report" | sed -n 's/^stall at \([0-9]*\) ms: \([0-9]*\) ms$/\1 \2/p' |
    awk -v t="$answer_ms" '$1 >= t {print $2}' | paste -sd, -)
  start_stalls=$(echo "$report" | sed -n 's/^stall at \([0-9]*\) ms: \([0-9]*\) ms$/\1 \2/p' |
    awk -v t="$answer_ms" '$1 < t {print $2}' | paste -sd, -)
  longest=$(echo "${stalls:-0}" | tr , '\n' | sort -n | tail -n 1)
  [ "${longest:-0}" -gt 0 ] || longest="under 100"
  awk -v name="$(basename "$input")" -v b="$bytes" -v a="$answered" -v q="$quiet" -v l="$longest" -v s="${stalls:--}" -v ss="${start_stalls:--}" \
    -v p="$peak_kb" -v i="$idle_kb" \
    'BEGIN {printf "| %s | %.1f MB | %.1f | %s | %s | %s | %.0f | %.1f |\n", name, b/1e6, q-a, l, s, ss, p/1024, (p-i)*1024/b}'
done
fi

[ "${PEER:-1}" = 1 ] || exit 0
command -v kwrite >/dev/null || { echo "missing kwrite (bench/deps.txt, installed by scripts/bench.sh)" >&2; exit 1; }
# start_peer [FILE]: KWrite with a home of its own; the time of its start in $started.
started=""
start_peer() {
  local case_dir="$work/peer-$RANDOM$RANDOM"
  mkdir -p "$case_dir/home" "$case_dir/config" "$case_dir/data" "$case_dir/cache"
  started=$(date +%s.%N)
  HOME="$case_dir/home" XDG_CONFIG_HOME="$case_dir/config" XDG_DATA_HOME="$case_dir/data" \
    XDG_CACHE_HOME="$case_dir/cache" kwrite "$@" >"$work/peer.log" 2>&1 &
  pid=$!
}
stop_peer() {
  kill -TERM "$pid"
  wait_for 60 bash -c "! kill -0 $pid 2>/dev/null" || kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
}

start_peer
idle_floor=0
quiet=$(wait_idle 120) || fail "kwrite with no document did not get idle"
peer_idle_kb=$(field_kb VmRSS)
stop_peer
echo
echo "KWrite idle with no document: ${peer_idle_kb} kB resident; start to idle $(awk -v a="$started" -v q="$quiet" 'BEGIN {printf "%.1f", q-a}') s."
echo
echo "| input | size | KWrite start to idle s | peak MB | bytes a byte above idle |"
echo "|---|---|---|---|---|"
for name in $names; do
  input="$inputs_dir/$name-${size_mb}m.js"
  bytes=$(stat -L -c %s "$input")
  start_peer "$input"
  if quiet=$(wait_idle "${PEER_LIMIT:-900}"); then
    peak_kb=$(field_kb VmHWM)
    stop_peer
    awk -v name="$(basename "$input")" -v b="$bytes" -v a="$started" -v q="$quiet" -v p="$peak_kb" -v i="$peer_idle_kb" \
      'BEGIN {printf "| %s | %.1f MB | %.1f | %.0f | %.1f |\n", name, b/1e6, q-a, p/1024, (p-i)*1024/b}'
  else
    peak_kb=$(field_kb VmHWM)
    stop_peer
    awk -v name="$(basename "$input")" -v b="$bytes" -v l="${PEER_LIMIT:-900}" -v p="$peak_kb" \
      'BEGIN {printf "| %s | %.1f MB | not idle after %d | %.0f so far | - |\n", name, b/1e6, l, p/1024}'
  fi
done
