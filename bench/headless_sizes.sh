#!/usr/bin/env bash
# Headless frame rate and peak memory at 640x480 and 1920x1080, side by side in one run:
# in each round both sizes run once, one after the other, so that a change in the
# machine's load falls on both alike. A frame's cost beyond the scene is the
# composition of what changed, so the larger screen should keep at least a third of
# the smaller one's rate; the peak (VmHWM) at 640x480 should stay under 8 MB.
#
#   bench/headless_sizes.sh [path/to/nightfog]    (default build/release/nightfog)
#
#   NIGHTFOG_BENCH_FRAMES   frames a run (default 20000)
#   NIGHTFOG_BENCH_ROUNDS   rounds (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/common.sh
. bench/common.sh

nightfog=${1:-build/release/nightfog}
frames=${NIGHTFOG_BENCH_FRAMES:-20000}
rounds=${NIGHTFOG_BENCH_ROUNDS:-5}
small=640x480
large=1920x1080
rate_target=0.3333
peak_target_kb=8192

need_programs headless_sizes "$nightfog" /usr/bin/time
need_counts headless_sizes "$frames" "$rounds"

windir=$(mktemp -d)
trap 'rm -rf "$windir"' EXIT

# One run: prints "seconds peak_kb".
measure() {
  NIGHTFOG_WINDIR=$windir /usr/bin/time -f '%e %M' "$nightfog" --headless --size "$1" \
    --frames "$frames" /s 2>&1 >/dev/null | tail -n 1
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A seconds=() peaks=()
for ((round = 0; round < rounds; round++)); do
  order=("$small" "$large")
  ((round % 2)) && order=("$large" "$small")
  for size in "${order[@]}"; do
    read -r s kb < <(measure "$size")
    seconds[$size]+="$s"$'\n'
    peaks[$size]+="$kb"$'\n'
  done
done

printf 'headless /s, %d frames a run, median of %d rounds\n' "$frames" "$rounds"
printf '%-10s %10s %12s %10s\n' size seconds frames/s "peak kB"
declare -A rate=() peak=()
for size in "$small" "$large"; do
  s=$(printf '%s' "${seconds[$size]}" | median)
  peak[$size]=$(printf '%s' "${peaks[$size]}" | sort -g | tail -n 1)
  rate[$size]=$(awk -v f="$frames" -v s="$s" 'BEGIN { printf "%.0f", (s > 0 ? f / s : 0) }')
  printf '%-10s %10s %12s %10s\n' "$size" "$s" "${rate[$size]}" "${peak[$size]}"
done
awk -v l="${rate[$large]}" -v s="${rate[$small]}" -v t="$rate_target" \
  'BEGIN { r = (s > 0 ? l / s : 0); printf "rate %s / %s: %.2f (target at least %.2f): %s\n", "'"$large"'", "'"$small"'", r, t, (r >= t ? "met" : "NOT met") }'
awk -v p="${peak[$small]}" -v t="$peak_target_kb" \
  'BEGIN { printf "peak at %s: %d kB (target below %d kB): %s\n", "'"$small"'", p, t, (p < t ? "met" : "NOT met") }'
