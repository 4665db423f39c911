#!/usr/bin/env bash
# A control.ini of SIZE_MB (default 200) megabytes, the saver's section at its end:
# how long the saver takes to start (/s, one frame) and the dialog to open and save
# (/c with OK), and their peak memory, side by side with one read of the file (cat)
# and one write of it (cp + sync), as ratios.
#
#   bench/large_settings.sh [SIZE_MB] [path/to/nightfog]   (default build/release/nightfog)
#
# Run by hand; needs GNU time (scripts/install-deps). Three rounds, medians.
set -euo pipefail
cd "$(dirname "$0")/.."
size_mb=${1:-200}
nightfog=$(realpath "${2:-build/release/nightfog}")
rounds=3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/w"
ini=$work/w/control.ini

# Sections of twenty keys each, as many as make the size, then the saver's own.
awk -v bytes=$((size_mb << 20)) 'BEGIN {
  for (n = 0; total < bytes; n++) {
    line = sprintf("[Application %d]\r\n", n); printf "%s", line; total += length(line)
    for (k = 0; k < 20; k++) { line = sprintf("Setting%d=value %d of %d\r\n", k, k, n); printf "%s", line; total += length(line) }
  }
  printf "\r\n[ScreenSaver.Vesko]\r\nSpeed=50\r\nStars=3\r\n"
}' >"$ini"
cp "$ini" "$work/original.ini"
printf '100 key END\n101 key BACK\n101 key BACK\n110 type 60\n200 key RETURN\n' >"$work/ok.txt"

median() { sort -n | sed -n "$(((rounds + 1) / 2))p"; }
# Seconds and peak kilobytes of a command, one "S KB" line.
measure() { { /usr/bin/time -f '%e %M' "$@" 2>&1 >/dev/null || true; } | tail -1; }

declare -A seconds memory
run() {  # NAME COMMAND...
  local name=$1 round results=()
  shift
  for ((round = 0; round < rounds; round++)); do
    cp "$work/original.ini" "$ini"
    cat "$ini" >/dev/null  # the file in the page cache, as for every other row
    results+=("$(measure "$@")")
  done
  seconds[$name]=$(printf '%s\n' "${results[@]}" | cut -d' ' -f1 | median)
  memory[$name]=$(printf '%s\n' "${results[@]}" | cut -d' ' -f2 | median)
}

run read cat "$ini"
run write sh -c "cp '$ini' '$work/copy.ini' && sync '$work/copy.ini'"
run saver "$nightfog" --headless --windir "$work/w" --frames 1 /s
run dialog "$nightfog" --headless --windir "$work/w" --script "$work/ok.txt" /c
grep -q '^Speed=60' "$ini" || { echo "large_settings: OK did not write Speed=60" >&2; exit 1; }

file_kb=$((size_mb << 10))
base=$(echo "${seconds[read]} + ${seconds[write]}" | bc -l)
echo "control.ini of $size_mb MB; medians of $rounds rounds"
printf '%-28s %8s %10s\n' "" seconds "peak MB"
for name in read write saver dialog; do
  printf '%-28s %8.2f %10.0f\n' "$name" "${seconds[$name]}" "$(echo "${memory[$name]} / 1024" | bc -l)"
done
printf 'saver start / (read + write): %.1f\n' "$(echo "${seconds[saver]} / $base" | bc -l)"
printf 'dialog OK / (read + write):   %.1f\n' "$(echo "${seconds[dialog]} / $base" | bc -l)"
printf 'saver peak / file size:       %.2f\n' "$(echo "${memory[saver]} / $file_kb" | bc -l)"
printf 'dialog peak / file size:      %.2f\n' "$(echo "${memory[dialog]} / $file_kb" | bc -l)"
