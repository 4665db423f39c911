# shellcheck shell=bash
# Sourced (not run) by the scripts and benchmarks that draw on an X server of their own:
# a private Xvfb, reached only through its socket, with its own screen saver off (it
# would blank the screen after ten minutes without input, and drawing under it costs
# the server nothing), kept alive from one client to the next.

xvfb_pid=

# xvfb_start WxH FOLDER [NUMBER]: starts it on display NUMBER, or on a free one that it
# names through a fifo in FOLDER, and exports DISPLAY. Returns 1 if it did not start.
xvfb_start() {
  local size=$1 folder=$2 number=${3:-}
  if [ -n "$number" ]; then
    Xvfb ":$number" -screen 0 "${size}x24" -nolisten tcp -noreset -s 0 >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [ -S "/tmp/.X11-unix/X$number" ] && break
      sleep 0.1
    done
  else
    mkfifo "$folder/displayfd"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset -s 0 \
      3>"$folder/displayfd" >/dev/null 2>&1 &
    xvfb_pid=$!
    read -r -t 10 number <"$folder/displayfd" || number=
    rm -f "$folder/displayfd"
  fi
  [ -n "$number" ] && kill -0 "$xvfb_pid" 2>/dev/null || return 1
  export DISPLAY=":$number"
}

# xvfb_stop: ends the server xvfb_start started, if it runs.
xvfb_stop() {
  [ -n "$xvfb_pid" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
