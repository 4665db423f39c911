#!/usr/bin/env bash
# The idle timer's own cost beside the XScreenSaver daemon's, in one run on one X server:
# nightfog --idle and `xscreensaver` watch the same Xvfb at the same time (both with a
# delay far longer than the run, so that neither starts a saver), first while the desktop
# is busy (xdotool moves the pointer without pause), then while it is idle.
#
# Prints, for each phase and each watcher, its CPU time per hour (the time its threads and
# its children's ran, from /proc/PID/task/*/schedstat) and its resident memory (Rss at the
# end of the phase, and the part that is its own: PSS and the anonymous memory; the
# daemon's figures add its helper processes).
#
#   bench/idle_watcher.sh [path/to/nightfog]     (default build/release/nightfog)
#
#   NIGHTFOG_BENCH_SECONDS   length of each phase (default 60)
#
# Run by hand; needs Xvfb, xdotool, dbus-daemon and xscreensaver (scripts/install-deps).
set -euo pipefail
cd "$(dirname "$0")/.."

nightfog=$(realpath "${1:-build/release/nightfog}")
seconds=${NIGHTFOG_BENCH_SECONDS:-60}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/home" "$work/run" "$work/windows"

Xvfb -displayfd 3 -screen 0 1280x720x24 3>"$work/display" 2>/dev/null &
pids+=($!)
until [ -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY=
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" >/dev/null 2>&1 &
pids+=($!)
until [ -S "$work/bus" ]; do sleep 0.1; done

# Neither may start a saver during the run: delays of an hour.
printf '[windows]\nScreenSaveActive=1\nScreenSaveTimeOut=3600\n' >"$work/windows/win.ini"
printf 'timeout: 1:00:00\nlock: False\nsplash: False\nmode: one\nselected: 0\n' >"$HOME/.xscreensaver"

NIGHTFOG_WINDIR="$work/windows" "$nightfog" --idle 2>"$work/nightfog.txt" &
nightfog_pid=$!
pids+=($nightfog_pid)
xscreensaver -no-splash >"$work/xscreensaver.txt" 2>&1 &
daemon_pid=$!
pids+=($daemon_pid)
sleep 3

# The process and its children (the daemon runs helpers such as xscreensaver-gfx).
tree() { echo "$1"; pgrep -P "$1" || true; }
# Nanoseconds the tree's threads have run (the scheduler's count, finer than clock ticks).
cpu_ns() {
  local sum=0 pid task ns
  for pid in $(tree "$1"); do
    for task in /proc/"$pid"/task/*; do
      ns=$(awk '{print $1}' "$task/schedstat" 2>/dev/null || echo 0)
      sum=$((sum + ${ns:-0}))
    done
  done
  echo "$sum"
}
# kB of a memory figure of smaps_rollup (Rss, Pss, Anonymous), summed over the tree.
memory_kb() {
  local sum=0 pid kb
  for pid in $(tree "$2"); do
    kb=$(awk -v key="$1:" '$1 == key {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
    sum=$((sum + ${kb:-0}))
  done
  echo "$sum"
}

measure() {  # phase name; the phase runs while this waits
  local phase=$1 n0 d0 n1 d1
  n0=$(cpu_ns "$nightfog_pid"); d0=$(cpu_ns "$daemon_pid")
  sleep "$seconds"
  n1=$(cpu_ns "$nightfog_pid"); d1=$(cpu_ns "$daemon_pid")
  for who in nightfog xscreensaver; do
    if [ "$who" = nightfog ]; then used=$((n1 - n0)); pid=$nightfog_pid; else used=$((d1 - d0)); pid=$daemon_pid; fi
    printf '%-5s %-13s CPU %9.3f s/hour   RSS %6d kB   PSS %6d kB   anonymous %6d kB\n' \
      "$phase" "$who" "$(echo "$used / 1000000000 * 3600 / $seconds" | bc -l)" \
      "$(memory_kb Rss "$pid")" "$(memory_kb Pss "$pid")" "$(memory_kb Anonymous "$pid")"
  done
}

echo "# $seconds s per phase; one Xvfb 1280x720; nightfog $(basename "$nightfog") --idle beside xscreensaver $(xscreensaver --version 2>&1 | awk '{print $2}')"
# Busy: the pointer moves every few milliseconds for the whole phase.
( end=$((SECONDS + seconds)); while [ $SECONDS -lt $end ]; do
    xdotool mousemove_relative -- 3 0 sleep 0.005 mousemove_relative -- -3 0 sleep 0.005 >/dev/null 2>&1 || true
  done ) &
mover=$!
pids+=($mover)
measure busy
wait "$mover" || true
measure idle
grep -v '^$' "$work/nightfog.txt" || true
