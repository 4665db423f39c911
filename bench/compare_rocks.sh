#!/usr/bin/env bash
# Compares nightfog in hack mode with the XScreenSaver hack "rocks" (its default delay of
# 50 ms) on the root window, side by side in one run: one Xvfb per screen size, and in
# each round every case runs once, one after the other, so that a change in the
# machine's load falls on all of them alike. The cases are nightfog's default scene
# ("Fling Stars", 3 objects), "Rolling Plane" with 38 objects, balls and stars, and rocks.
#
# Prints, for each scene and size, the CPU time of nightfog plus the X server's during
# its run divided by the same sum for rocks (the median of the rounds' ratios, and their
# range), and nightfog's peak memory (VmHWM) in hack mode, full screen (/s at 1920x1080)
# and headless (/s at 640x480), each beside its target.
#
#   bench/compare_rocks.sh [path/to/nightfog]    (default build/release/nightfog)
#
#   NIGHTFOG_BENCH_SECONDS   length of one run (default 20)
#   NIGHTFOG_BENCH_ROUNDS    rounds (default 3)
#
# Takes about 2 sizes x rounds x 3 runs x seconds. Run by hand; needs Xvfb,
# xscreensaver-data-extra and time (scripts/install-deps).
set -euo pipefail
cd "$(dirname "$0")/.."

nightfog=${1:-build/release/nightfog}
rocks=/usr/libexec/xscreensaver/rocks
seconds=${NIGHTFOG_BENCH_SECONDS:-20}
rounds=${NIGHTFOG_BENCH_ROUNDS:-3}
sizes=(1280x720 1920x1080)
full_screen_size=1920x1080
headless_size=640x480
headless_frames=2000

# Scene name, nightfog's run-only flags, and its target ratio to rocks.
scenes=(default rolling38)
declare -A scene_flags=([default]="" [rolling38]="--model rolling --stars 38 --solid --flat")
declare -A scene_target=([default]=0.5 [rolling38]=1.0)
# Peak memory targets, MB (below).
hack_target_mb=8
full_screen_target_mb=16
headless_target_mb=8

for program in "$nightfog" "$rocks" /usr/bin/time; do
  [ -x "$program" ] || { echo "compare_rocks: $program not found" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "compare_rocks: Xvfb not found" >&2; exit 2; }
for number in "$seconds" "$rounds"; do
  [[ "$number" =~ ^[1-9][0-9]*$ ]] || { echo "compare_rocks: bad number '$number'" >&2; exit 2; }
done

windir=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$windir"
}
trap cleanup EXIT

# Nanoseconds on the CPU of every thread of a process (the scheduler's exact account,
# where /proc/PID/stat counts in ticks of 10 ms).
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d\n", sum }'
}

peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

start_xvfb() {
  local fifo number
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 number <"$fifo" || { echo "compare_rocks: Xvfb did not start" >&2; exit 2; }
  rm -f "$fifo"
  export DISPLAY=":$number"
}

stop_xvfb() {
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

# One run of the command for the given seconds: prints "cpu_s xserver_cpu_s peak_kb".
measure() {
  local x_before x_after pid cpu peak
  x_before=$(cpu_ns "$xvfb_pid")
  NIGHTFOG_WINDIR=$windir "$@" >/dev/null 2>&1 &
  pid=$!
  sleep "$seconds"
  cpu=$(cpu_ns "$pid")
  peak=$(peak_kb "$pid")
  x_after=$(cpu_ns "$xvfb_pid")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v c="$cpu" -v x=$((x_after - x_before)) -v p="$peak" \
    'BEGIN { printf "%.4f %.4f %d\n", c / 1e9, x / 1e9, p }'
}

# The median and range of numbers, one a line: prints "median min max".
summary() {
  sort -g | awk '{ v[NR] = $1 }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%s %s %s\n", m, v[1], v[NR] }'
}

# "met" when the value is within the target: verdict VALUE at-most|below TARGET.
verdict() {
  awk -v v="$1" -v how="$2" -v t="$3" \
    'BEGIN { print ((how == "at-most" ? v <= t : v < t) ? "met" : "NOT met") }'
}

printf 'nightfog + X server CPU / rocks + X server CPU (%d rounds of %d s, alternating)\n' \
  "$rounds" "$seconds"
row='%-10s %-10s %10s %10s %6s %15s %8s %8s %8s\n'
printf "$row" scene size "nightfog s" "rocks s" ratio "(range)" target "" "peak MB"
hack_peak_kb=0
full_screen_peak_kb=0
for size in "${sizes[@]}"; do
  start_xvfb "$size"
  declare -A sums=() ratios=() peaks=()
  for ((round = 1; round <= rounds; round++)); do
    read -r c x p < <(measure "$rocks" -root)
    rocks_sum=$(awk -v c="$c" -v x="$x" 'BEGIN { print c + x }')
    sums[rocks]+="$rocks_sum"$'\n'
    peaks[rocks]+="$p"$'\n'
    for scene in "${scenes[@]}"; do
      # shellcheck disable=SC2086  # the flags are words
      read -r c x p < <(measure "$nightfog" --root ${scene_flags[$scene]})
      sum=$(awk -v c="$c" -v x="$x" 'BEGIN { print c + x }')
      sums[$scene]+="$sum"$'\n'
      ratios[$scene]+="$(awk -v s="$sum" -v r="$rocks_sum" 'BEGIN { print s / r }')"$'\n'
      peaks[$scene]+="$p"$'\n'
      if (( p > hack_peak_kb )); then hack_peak_kb=$p; fi
    done
  done
  if [ "$size" = "$full_screen_size" ]; then
    read -r c x full_screen_peak_kb < <(measure "$nightfog" /s)
  fi
  read -r rocks_median _ < <(printf '%s' "${sums[rocks]}" | summary)
  read -r rocks_peak_kb _ < <(printf '%s' "${peaks[rocks]}" | summary)
  for scene in "${scenes[@]}"; do
    read -r sum_median _ < <(printf '%s' "${sums[$scene]}" | summary)
    read -r ratio low high < <(printf '%s' "${ratios[$scene]}" | summary)
    read -r peak _ < <(printf '%s' "${peaks[$scene]}" | summary)
    target=${scene_target[$scene]}
    awk -v s="$scene" -v z="$size" -v n="$sum_median" -v r="$rocks_median" -v q="$ratio" \
      -v lo="$low" -v hi="$high" -v t="$target" -v v="$(verdict "$ratio" at-most "$target")" -v p="$peak" \
      'BEGIN { printf "%-10s %-10s %10.2f %10.2f %6.2f %15s %8s %8s %8.1f\n",
               s, z, n, r, q, sprintf("(%.2f-%.2f)", lo, hi), "<= " t, v, p / 1024 }'
  done
  unset sums ratios peaks
  stop_xvfb
done

headless_peak_kb=$(NIGHTFOG_WINDIR=$windir /usr/bin/time -f %M "$nightfog" --headless \
  --size "$headless_size" --frames "$headless_frames" /s 2>&1 >/dev/null | tail -n 1)

echo
printf '%-32s %10s %8s %8s\n' "nightfog peak memory" MB target ""
memory_line() {
  local mb
  mb=$(awk -v k="$2" 'BEGIN { printf "%.1f", k / 1024 }')
  printf '%-32s %10s %8s %8s\n' "$1" "$mb" "< $3" "$(verdict "$mb" below "$3")"
}
memory_line "hack mode (largest run)" "$hack_peak_kb" "$hack_target_mb"
memory_line "full screen /s at $full_screen_size" "$full_screen_peak_kb" "$full_screen_target_mb"
memory_line "headless /s at $headless_size" "$headless_peak_kb" "$headless_target_mb"
printf '%-32s %10.1f\n' "rocks -root (for comparison)" "$(awk -v k="$rocks_peak_kb" 'BEGIN { print k / 1024 }')"
