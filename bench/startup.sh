#!/usr/bin/env bash
# Start-up to the first lit pixel of a hack-mode run (-root) on an Xvfb of its own:
# from the start of the process to the moment the root shows a pixel that is not black,
# polled from outside with XGetImage (bench_first_pixel). Prints every run and the median.
#
#   bench/startup.sh [path/to/nightfog]    (default build/release/nightfog)
#
#   NIGHTFOG_BENCH_ROUNDS   runs (default 15)
#   NIGHTFOG_BENCH_SIZE     the screen (default 640x480)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/common.sh
. bench/common.sh

nightfog=${1:-build/release/nightfog}
rounds=${NIGHTFOG_BENCH_ROUNDS:-15}
size=${NIGHTFOG_BENCH_SIZE:-640x480}
checker=build/release/bench/bench_first_pixel
for program in "$nightfog" "$checker"; do
  [ -x "$program" ] || { echo "startup: $program not found (scripts/build release)" >&2; exit 2; }
done
need_counts startup "$rounds"

work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -br -nolisten tcp 2>/dev/null &
server=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "startup: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(cat "$work/display")"
mkdir "$work/windir"
export NIGHTFOG_WINDIR="$work/windir"

times=()
for _ in $(seq "$rounds"); do
  times+=("$("$checker" "$nightfog" -root)")
  # The next run starts on a black root again.
  xsetroot -solid black
done
printf '%s\n' "${times[@]}" | sort -n | awk -v size="$size" '
  { t[NR] = $1; printf "run %2d: %6.1f ms\n", NR, $1 / 1000 }
  END { m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "median of %d runs at %s: %.1f ms to the first lit pixel\n", NR, size, m / 1000 }'
