# shellcheck shell=bash
# Sourced by the checks that need an X server: a private Xvfb on a free display, stopped by its PID.
#
#   . scripts/xvfb.sh
#   xvfb_start WORK_DIR || exit 1   # sets DISPLAY and xvfb_pid
#   ...
#   xvfb_stop                       # on every path (call it from the caller's EXIT trap)
xvfb_pid=""

xvfb_start() {
  local dir=$1
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/install-deps.sh installs it)"; return 1; }
  : >"$dir/xvfb.display"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$dir/xvfb.display" >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    [ -s "$dir/xvfb.display" ] && break
    sleep 0.1
  done
  if [ ! -s "$dir/xvfb.display" ]; then
    echo "Xvfb did not start:"
    sed 's/^/    /' "$dir/xvfb.log"
    xvfb_stop
    return 1
  fi
  DISPLAY=":$(head -1 "$dir/xvfb.display")"
  export DISPLAY
}

# Stops a process this script started: TERM, then KILL after SECONDS.
stop_pid() {
  local pid=$1 seconds=${2:-5} _
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

xvfb_stop() {
  stop_pid "$xvfb_pid" 5
  xvfb_pid=""
}
