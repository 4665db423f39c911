#!/usr/bin/env bash
# What one frame's wake-up costs nightfog in hack mode and the least X client that shows
# the same frames (bench/replay), counted inside each with the time-stamp counter
# (bench/replay/wake_cost.cpp, preloaded): the program's own time per wake and the time
# of the system calls it makes on the way, without the wait itself. Exact where the
# scheduler's account that bench/compare_rocks.sh reads varies by a third from run to
# run on a busy machine; the X server's share is not in it (compare_rocks has it).
#
# The cases alternate, round after round, on one Xvfb at 1920x1080: nightfog's default
# scene and "Rolling Plane" with 38 objects, balls and stars, each beside its replay,
# and the same scenes of every other build given (to compare two builds in one run; the
# replay and the probe are the first build's). Prints the median of the rounds (and their
# range) in microseconds per wake, and each build's own time over the replay's.
#
#   bench/wake_cost.sh [BUILD_DIR...]      (default build/release)
#
#   NIGHTFOG_BENCH_ROUNDS   rounds (default 5)
#   NIGHTFOG_BENCH_WAKES    wakes counted in each run, after 50 not counted (default 200)
#   NIGHTFOG_BENCH_DELAY    milliseconds between frames for both (default 50, the saver's)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- "$repo/build/release"
builds=()
for given in "$@"; do builds+=("$(realpath -m "$given")"); done  # as given, from here
cd "$repo"
# shellcheck source=scripts/private_xvfb.sh
. scripts/private_xvfb.sh
# shellcheck source=bench/common.sh
. bench/common.sh
build=${builds[0]}
scene_tool=$build/nightfog-scene
replay=$build/bench/bench_replay_client
probe=$build/bench/libbench_wake_cost.so
rounds=${NIGHTFOG_BENCH_ROUNDS:-5}
wakes=${NIGHTFOG_BENCH_WAKES:-200}
delay=${NIGHTFOG_BENCH_DELAY:-50}
skip=50
size=1920x1080
scenes=(default rolling38)
declare -A scene_flags=([default]="" [rolling38]="--model rolling --stars 38 --solid --flat")

need_programs wake_cost "$scene_tool" "$replay" "$probe" "${builds[@]/%//nightfog}"
command -v Xvfb >/dev/null || { echo "wake_cost: Xvfb not found" >&2; exit 2; }
need_counts wake_cost "$rounds" "$wakes" "$delay"

work=$(mktemp -d)
mkdir "$work/windir"
cleanup() {
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
xvfb_start "$size" "$work" || { echo "wake_cost: Xvfb did not start" >&2; exit 2; }

for scene in "${scenes[@]}"; do
  # shellcheck disable=SC2086  # the flags are words
  "$scene_tool" ${scene_flags[$scene]} --size "$size" --frames 1200 >"$work/trace-$scene"
done

# One run of a case (SCENE, replay-SCENE or SCENE@N for the N-th build); its line lands
# in $work/CASE.
run() {
  local out=$work/$1 frames=$((skip + wakes + 20)) scene=${1%@*} nightfog
  local seconds=$(( frames * delay / 1000 + 5 ))  # and the start, on a busy machine
  export WAKE_COST_OUT=$out WAKE_COST_SKIP=$skip WAKE_COST_WAKES=$wakes
  case $1 in
    replay-*)
      # Ends on SIGTERM; the probe has written its line by then.
      LD_PRELOAD=$probe timeout -s TERM "$seconds" "$replay" "$work/trace-${1#replay-}" "$delay" \
        >/dev/null 2>&1 || true ;;
    *)
      nightfog=${builds[0]}/nightfog
      [[ $1 == *@* ]] && nightfog=${builds[${1#*@}]}/nightfog
      # As a user runs it: no --frames, whose per-message observer a user's run does
      # not have; it ends on SIGTERM, as the replay does, after the probe has written.
      # shellcheck disable=SC2086
      LD_PRELOAD=$probe NIGHTFOG_WINDIR=$work/windir timeout -s TERM "$seconds" \
        "$nightfog" --root --delay "$(( delay * 1000 ))" ${scene_flags[$scene]} >/dev/null 2>&1 || true ;;
  esac
  unset WAKE_COST_OUT WAKE_COST_SKIP WAKE_COST_WAKES
}

cases=()
for scene in "${scenes[@]}"; do
  cases+=("$scene" "replay-$scene")
  for ((b = 1; b < ${#builds[@]}; b++)); do cases+=("$scene@$b"); done
done
for ((round = 0; round < rounds; round++)); do
  for ((i = 0; i < ${#cases[@]}; i++)); do run "${cases[(i + round) % ${#cases[@]}]}"; done
done

# A column of a case's lines in microseconds: user_ticks or syscall_ticks.
column_us() {
  awk -v key="$2" '{ for (i = 1; i < NF; i += 2) f[$i] = $(i + 1); print f[key] / f["ticks_per_us"] }' \
    "$work/$1"
}

printf 'Microseconds per wake at %s (%d rounds of %d wakes, order turning every round)\n' \
  "$size" "$rounds" "$wakes"
label() {
  case $1 in
    replay-*) echo "$1" ;;
    *@*) echo "${1%@*} (${builds[${1#*@}]})" ;;
    *) if (( ${#builds[@]} > 1 )); then echo "$1 (${builds[0]})"; else echo "$1"; fi ;;
  esac
}
printf '%-40s %22s %22s\n' case "own (range)" "system calls (range)"
declare -A own=()
for name in "${cases[@]}"; do
  [ -s "$work/$name" ] || { echo "wake_cost: no count from $name" >&2; exit 1; }
  read -r u ulo uhi < <(column_us "$name" user_ticks | summary)
  read -r s slo shi < <(column_us "$name" syscall_ticks | summary)
  own[$name]=$u
  printf '%-40s %22s %22s\n' "$(label "$name")" \
    "$(printf '%.1f (%.1f-%.1f)' "$u" "$ulo" "$uhi")" "$(printf '%.1f (%.1f-%.1f)' "$s" "$slo" "$shi")"
done
echo
for name in "${cases[@]}"; do
  [[ $name == replay-* ]] && continue
  awk -v s="$(label "$name")" -v n="${own[$name]}" -v r="${own[replay-${name%@*}]}" \
    'BEGIN { printf "%-40s own time / replay %.2f\n", s, n / r }'
done
