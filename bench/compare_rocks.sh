#!/usr/bin/env bash
# Compares nightfog in hack mode with the XScreenSaver hack "rocks" (its default delay of
# 50 ms) and with the least X client that shows nightfog's own frames (bench/replay:
# replays nightfog-scene's trace, erasing each frame by drawing the one before in black),
# side by side in one run on the root window of one Xvfb per screen size.
#
# Every round runs each case once, and the order of the cases turns by one from round to
# round, so that neither a change in the machine's load nor a case's place in the round
# favours one of them. The cases are nightfog's default scene ("Fling Stars", 3 objects),
# "Rolling Plane" with 38 objects, balls and stars, the replay of each, and rocks.
#
# Prints, for each scene and size, the CPU time of nightfog plus the X server's during
# its run divided by the same sum for rocks and for the scene's replay (the median of the
# rounds' ratios, and their range), each beside its target; then the frame rate of every
# case (counted from outside by bench/replay/frame_counter, with the DAMAGE extension),
# and nightfog's peak memory (VmHWM) in hack mode, full screen (/s at 1920x1080) and
# headless (/s at 640x480), in kB against each target exactly.
#
#   bench/compare_rocks.sh [BUILD_DIR]      (default build/release)
#
#   NIGHTFOG_BENCH_SECONDS   length of one run (default 20)
#   NIGHTFOG_BENCH_ROUNDS    rounds, at least 5 (default 5)
#   NIGHTFOG_BENCH_DISPLAY   the Xvfb's display number (default: a free one, from Xvfb)
#
# Takes about 2 sizes x rounds x 5 runs x (seconds + 1). Run by hand; needs Xvfb,
# xscreensaver-data-extra and time (scripts/install-deps), and a build with bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/private_xvfb.sh
. scripts/private_xvfb.sh
# shellcheck source=bench/common.sh
. bench/common.sh

build=${1:-build/release}
nightfog=$build/nightfog
scene_tool=$build/nightfog-scene
replay=$build/bench/bench_replay_client
counter=$build/bench/bench_frame_counter
rocks=/usr/libexec/xscreensaver/rocks
seconds=${NIGHTFOG_BENCH_SECONDS:-20}
rounds=${NIGHTFOG_BENCH_ROUNDS:-5}
display_number=${NIGHTFOG_BENCH_DISPLAY:-}
sizes=(1280x720 1920x1080)
full_screen_size=1920x1080
headless_size=640x480
headless_frames=2000
rate_seconds=5

# Scene name, nightfog's run-only flags (the scene tool takes the same), and the targets
# of its ratio to rocks and to its replay.
scenes=(default rolling38)
declare -A scene_flags=([default]="" [rolling38]="--model rolling --stars 38 --solid --flat")
declare -A rocks_target=([default]=0.5 [rolling38]=1.0)
declare -A replay_target=([default]=1.15 [rolling38]=1.10)
# Peak memory targets, kB.
hack_target_kb=$((8 * 1024))
full_screen_target_kb=$((16 * 1024))
headless_target_kb=$((8 * 1024))

need_programs compare_rocks "$nightfog" "$scene_tool" "$replay" "$counter" "$rocks" /usr/bin/time
command -v Xvfb >/dev/null || { echo "compare_rocks: Xvfb not found" >&2; exit 2; }
need_counts compare_rocks "$seconds" "$rounds"
(( rounds >= 5 )) || { echo "compare_rocks: at least 5 rounds" >&2; exit 2; }
if [ -n "$display_number" ] && ! [[ "$display_number" =~ ^[0-9]+$ ]]; then
  echo "compare_rocks: bad display number '$display_number'" >&2
  exit 2
fi

work=$(mktemp -d)
windir=$work/windir
mkdir "$windir"
cleanup() {
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

# Nanoseconds on the CPU of every thread of a process (the scheduler's exact account,
# where /proc/PID/stat counts in ticks of 10 ms).
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%.0f\n", sum }'
}

peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# The command line of a case at the current size.
case_command() {
  case $1 in
    rocks) echo "$rocks -root" ;;
    replay-*) echo "$replay $work/trace-${1#replay-}" ;;
    *) echo "$nightfog --root ${scene_flags[$1]}" ;;
  esac
}

# One run of a case for the given seconds, after a second of start-up that is not
# counted (every case's, so that a replay's reading of its trace or a program's loading
# weighs on none): prints "cpu_s xserver_cpu_s peak_kb".
measure() {
  local x_before x_after pid cpu_before cpu peak
  # shellcheck disable=SC2046  # the command is words
  NIGHTFOG_WINDIR=$windir $(case_command "$1") >/dev/null 2>&1 &
  pid=$!
  sleep 1
  cpu_before=$(cpu_ns "$pid")
  x_before=$(cpu_ns "$xvfb_pid")
  sleep "$seconds"
  cpu=$(( $(cpu_ns "$pid") - cpu_before ))
  peak=$(peak_kb "$pid")
  x_after=$(cpu_ns "$xvfb_pid")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v c="$cpu" -v x=$((x_after - x_before)) -v p="$peak" \
    'BEGIN { printf "%.4f %.4f %d\n", c / 1e9, x / 1e9, p }'
}

# Frames per second of a case, counted on the server while it runs.
frame_rate() {
  local pid rate
  # shellcheck disable=SC2046
  NIGHTFOG_WINDIR=$windir $(case_command "$1") >/dev/null 2>&1 &
  pid=$!
  sleep 1
  rate=$("$counter" "$rate_seconds")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$rate"
}

met() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "met" : "NOT met") }'; }

cases=(rocks)
for scene in "${scenes[@]}"; do cases+=("$scene" "replay-$scene"); done

printf 'CPU of the case + the X server (%d rounds of %d s, order turning every round)\n' \
  "$rounds" "$seconds"
row='%-10s %-10s %-9s %10s %10s %6s %13s %8s %8s\n'
printf "$row" scene size against "nightfog s" "other s" ratio "(range)" target ""
hack_peak_kb=0
full_screen_peak_kb=0
declare -A rates=()
for size in "${sizes[@]}"; do
  xvfb_start "$size" "$work" "$display_number" ||
    { echo "compare_rocks: Xvfb did not start" >&2; exit 2; }
  for scene in "${scenes[@]}"; do
    # shellcheck disable=SC2086  # the flags are words
    "$scene_tool" ${scene_flags[$scene]} --size "$size" --frames 1200 >"$work/trace-$scene"
  done
  declare -A cpu=() sums=()
  for ((round = 0; round < rounds; round++)); do
    for ((i = 0; i < ${#cases[@]}; i++)); do
      name=${cases[(i + round) % ${#cases[@]}]}
      read -r c x p < <(measure "$name")
      cpu[$name,$round]=$(awk -v c="$c" -v x="$x" 'BEGIN { print c + x }')
      sums[$name]+="${cpu[$name,$round]}"$'\n'
      if [[ "$name" != rocks && "$name" != replay-* ]] && (( p > hack_peak_kb )); then
        hack_peak_kb=$p
      fi
    done
  done
  for name in "${cases[@]}"; do rates[$name,$size]=$(frame_rate "$name"); done
  if [ "$size" = "$full_screen_size" ]; then
    pid=
    NIGHTFOG_WINDIR=$windir "$nightfog" /s >/dev/null 2>&1 &
    pid=$!
    sleep "$rate_seconds"
    full_screen_peak_kb=$(peak_kb "$pid")
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
  fi
  for scene in "${scenes[@]}"; do
    read -r own _ < <(printf '%s' "${sums[$scene]}" | summary)
    for other in rocks "replay-$scene"; do
      ratios=
      for ((round = 0; round < rounds; round++)); do
        ratios+="$(awk -v s="${cpu[$scene,$round]}" -v r="${cpu[$other,$round]}" \
          'BEGIN { print s / r }')"$'\n'
      done
      read -r ratio low high < <(printf '%s' "$ratios" | summary)
      read -r theirs _ < <(printf '%s' "${sums[$other]}" | summary)
      if [ "$other" = rocks ]; then target=${rocks_target[$scene]}; else target=${replay_target[$scene]}; fi
      awk -v s="$scene" -v z="$size" -v o="${other%%-*}" -v n="$own" -v r="$theirs" -v q="$ratio" \
        -v lo="$low" -v hi="$high" -v t="$target" -v v="$(met "$ratio" "$target")" \
        'BEGIN { printf "%-10s %-10s %-9s %10.2f %10.2f %6.2f %13s %8s %8s\n",
                 s, z, o, n, r, q, sprintf("(%.2f-%.2f)", lo, hi), "<= " t, v }'
    done
  done
  unset cpu sums
  xvfb_stop
done

echo
printf 'Frames per second seen on the server (%d s each)\n' "$rate_seconds"
printf '%-18s' case; for size in "${sizes[@]}"; do printf ' %10s' "$size"; done; echo
for name in "${cases[@]}"; do
  printf '%-18s' "$name"
  for size in "${sizes[@]}"; do printf ' %10s' "${rates[$name,$size]}"; done
  echo
done

headless_peak_kb=$(NIGHTFOG_WINDIR=$windir /usr/bin/time -f %M "$nightfog" --headless \
  --size "$headless_size" --frames "$headless_frames" /s 2>&1 >/dev/null | tail -n 1)

echo
printf '%-32s %10s %10s %8s\n' "nightfog peak memory" kB target ""
memory_line() {
  printf '%-32s %10d %10s %8s\n' "$1" "$2" "< $3" \
    "$( (( $2 < $3 )) && echo met || echo "NOT met")"
}
memory_line "hack mode (largest run)" "$hack_peak_kb" "$hack_target_kb"
memory_line "full screen /s at $full_screen_size" "$full_screen_peak_kb" "$full_screen_target_kb"
memory_line "headless /s at $headless_size" "$headless_peak_kb" "$headless_target_kb"
