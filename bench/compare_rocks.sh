#!/usr/bin/env bash
# Compares nightfog in hack mode with the XScreenSaver hack "rocks" (its default delay
# of 50 ms) on the root window of one Xvfb per screen size: each program runs 20 s, three
# times, alternating. Prints the median CPU seconds of the program, of the X server during
# the program's run, and the program's peak memory (VmHWM).
#
#   bench/compare_rocks.sh [path/to/nightfog]    (default build/release/nightfog)
#
# Run by hand; needs Xvfb and xscreensaver-data-extra (scripts/install-deps).
set -euo pipefail
cd "$(dirname "$0")/.."

nightfog=${1:-build/release/nightfog}
rocks=/usr/libexec/xscreensaver/rocks
seconds=${NIGHTFOG_BENCH_SECONDS:-20}
rounds=3
sizes=(1280x720 1920x1080)

for program in "$nightfog" "$rocks"; do
  [ -x "$program" ] || { echo "compare_rocks: $program not found" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "compare_rocks: Xvfb not found" >&2; exit 2; }

windir=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$windir"
}
trap cleanup EXIT

ticks=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks (the fields after the command name).
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }
  set -- $stat
  echo $(( ${12} + ${13} ))
}

peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

start_xvfb() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$number"
}

stop_xvfb() {
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

# One run: prints "program_cpu_s xserver_cpu_s peak_kb".
measure() {
  local x_before x_after pid cpu peak
  x_before=$(cpu_ticks "$xvfb_pid")
  NIGHTFOG_WINDIR=$windir "$@" >/dev/null 2>&1 &
  pid=$!
  sleep "$seconds"
  cpu=$(cpu_ticks "$pid")
  peak=$(peak_kb "$pid")
  x_after=$(cpu_ticks "$xvfb_pid")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v c="$cpu" -v x=$((x_after - x_before)) -v t="$ticks" -v p="$peak" \
    'BEGIN { printf "%.2f %.2f %d\n", c / t, x / t, p }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-10s %-9s %12s %12s %12s %12s\n' size program "cpu s" "X cpu s" "sum s" "peak MB"
for size in "${sizes[@]}"; do
  start_xvfb "$size"
  declare -A results=()
  for ((round = 1; round <= rounds; round++)); do
    results[nightfog]+="$(measure "$nightfog" --root)"$'\n'
    results[rocks]+="$(measure "$rocks" -root)"$'\n'
  done
  for name in nightfog rocks; do
    runs=${results[$name]}
    cpu=$(awk 'NF { print $1 }' <<<"$runs" | median)
    xcpu=$(awk 'NF { print $2 }' <<<"$runs" | median)
    peak=$(awk 'NF { print $3 }' <<<"$runs" | median)
    awk -v s="$size" -v n="$name" -v c="$cpu" -v x="$xcpu" -v p="$peak" \
      'BEGIN { printf "%-10s %-9s %12.2f %12.2f %12.2f %12.1f\n", s, n, c, x, c + x, p / 1024 }'
  done
  unset results
  stop_xvfb
done
